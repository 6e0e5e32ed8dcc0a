/*
 * Uploads a mesh once and draws many copies of it in one instanced call. The constructor records
 * the attribute layout and the index buffer in a vertex array. DrawInstances then binds that array
 * and refills the instance buffer alone.
 */
#include "media/gl/GlMesh.h"

#include <cstdint>

namespace grombolt {
namespace {

// GL takes a byte offset into the bound buffer in the form of a pointer.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

void VertexAttribute(GLuint index, GLint size, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offset));
}

void InstanceAttribute(GLuint index, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), Offset(offset));
  // Moves on once per instance instead of once per vertex, so all vertices of a copy share its
  // matrix and colour.
  glVertexAttribDivisor(index, 1);
}

}  // namespace

GlMesh::GlMesh(const MeshData& data) : indexCount_(static_cast<GLsizei>(data.indices.size())) {
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  // Each attribute remembers the buffer bound to GL_ARRAY_BUFFER at this moment, so these calls
  // must come before instanceBuffer_ is bound.
  VertexAttribute(0, 3, offsetof(MeshVertex, position));
  VertexAttribute(1, 3, offsetof(MeshVertex, normal));
  VertexAttribute(2, 2, offsetof(MeshVertex, uv));
  glGenBuffers(1, &indexBuffer_);
  // This binding belongs to the vertex array, so it must be made while that is bound and not
  // undone before it is released.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &instanceBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // A matrix attribute takes four locations of four floats: column 2 goes to location 5, at byte
  // 32. This relies on the matrix lying first in MeshInstance.
  for (GLuint column = 0; column < 4; ++column) InstanceAttribute(3 + column, column * 4 * sizeof(float));
  InstanceAttribute(7, offsetof(MeshInstance, color));
  glBindVertexArray(0);
}

GlMesh::~GlMesh() {
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

void GlMesh::DrawInstances(const std::vector<MeshInstance>& instances) const {
  if (instances.empty()) return;
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)), instances.data(),
               GL_STREAM_DRAW);
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances.size()));
  glBindVertexArray(0);
}

}  // namespace grombolt
