/*
 * Ties a renderer's described fields to its mesh and materials. The mesh name is checked when the
 * field is read, and a private material copy is made only when something asks for one.
 */
#include "media/render/MeshRenderer.h"

#include "engine/ComponentKind.h"
#include "engine/ContentError.h"
#include "media/render/MaterialLibrary.h"
#include "media/render/MeshFiles.h"
#include "media/render/Primitives.h"

namespace grombolt {
namespace {

void MustBeAMesh(const std::string& mesh, ReadContext& context) {
  if (MeshFiles::IsFileName(mesh)) {
    // Files are loaded through a world's MeshFiles, so without a world only primitives can be
    // named.
    if (!context.world()) throw FieldError("a mesh file cannot be named here");
    MeshFiles::Of(*context.world()).Load(mesh);
  } else if (!Primitives::Make(mesh)) {
    throw FieldError("no primitive named \"" + mesh + "\" (Box, Cylinder, Sphere, Capsule, Plane, Cone or Quad) and not a .obj file");
  }
}

}  // namespace

void MeshRenderer::Describe(ComponentKind& kind) {
  kind.Field("mesh", &MeshRenderer::mesh, MustBeAMesh)
      .Field("material", &MeshRenderer::materialName)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("shadowSize", &MeshRenderer::shadowSize)
      .Field("textureScale", &MeshRenderer::textureScale);
}

void MeshRenderer::Created() {
  // Calling material() makes the private copy, so the shared material keeps its own repeat.
  if (textureScale != Vector2{0, 0}) material().textureScale = textureScale;
}

Material& MeshRenderer::sharedMaterial() const { return MaterialLibrary::Of(world()).Shared(materialName); }

Material& MeshRenderer::material() {
  // The name counts only at the first call; changing materialName later does not replace the copy.
  if (!instance_) instance_ = MaterialLibrary::Of(world()).Instance(materialName);
  return *instance_;
}

}  // namespace grombolt
