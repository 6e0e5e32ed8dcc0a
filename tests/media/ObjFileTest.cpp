/*
 * Checks the reader of OBJ meshes on text held in memory. Good text must give triangles whose
 * corner order agrees with their normals, whichever way round the file lists a face. Bad text must
 * throw a FieldError that names the file and the line.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/ContentError.h"
#include "media/render/ObjFile.h"

namespace grombolt {
namespace {

MeshData Parse(const std::string& text) {
  std::istringstream in(text);
  return ObjFile::Parse(in, "meshes/Test.obj");
}

TEST(ObjFile, ReadsFacesAsOutwardTrianglesWithTheirNormals) {
  // A unit square in the ground plane listed once each way round, and a triangle with normals.
  MeshData mesh = Parse(
      "# square\no Square\nv 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\nvt 0 0\nvt 1 1\nvn 0 1 0\n"
      "f 1/1 2 3/2 4\nf -1 -2 -3\ns off\nf 1//1 3//1 2//1\n");
  // The four-cornered face is cut into two triangles and the two others are one each, so four in
  // all. Negative indices count back from the newest position: -1 -2 -3 means 4 3 2.
  ASSERT_EQ(mesh.indices.size(), 3u * 4);
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[t]];
    const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
    Vector3 winding = Vector3::Cross(b.position - a.position, c.position - a.position);
    EXPECT_GT(Vector3::Dot(winding, a.normal), 0) << "triangle " << t / 3 << " faces its normal";
    EXPECT_NEAR(std::abs(a.normal.y), 1, 1e-5);
  }
  // The first triangle runs through corners 1, 2 and 3; corner 1 uses the first vt line and corner
  // 3 the second, whose 1 arrives unchanged.
  EXPECT_FLOAT_EQ(mesh.vertices[mesh.indices[0]].uv.x, 0);
  EXPECT_FLOAT_EQ(mesh.vertices[mesh.indices[2]].uv.y, 1);
}

TEST(ObjFile, BadLinesNameTheFileAndTheLine) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // The points 0, 1 and 2 along x make a face without area, and a file without faces is reported
  // at its last line.
  const Case cases[] = {
      {"v 0 0 0\nv 1 0\n", "line 2: expected 3 numbers"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "line 4: the position index 4 is out of range"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2\n", "line 4: a face needs at least three corners"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 x 3\n", "line 4: bad position index \"x\""},
      {"v 0 0 0\nv 1 0 0\nv 2 0 0\nf 1 2 3\n", "line 4: a face with no area"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//2 2 3\n", "line 4: the normal index 2 is out of range"},
      {"v 0 0 0\ncurv 1 2\n", "line 2: unknown line \"curv\""},
      {"v 0 0 0\n", "line 1: no faces"},
  };
  for (const Case& c : cases) {
    try {
      Parse(c.text);
      ADD_FAILURE() << c.text;
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("meshes/Test.obj ") + c.problem), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace grombolt
