#include "media/render/MeshRenderer.h"

#include "engine/ComponentKind.h"
#include "media/render/MaterialLibrary.h"

namespace grombolt {

void MeshRenderer::Describe(ComponentKind& kind) {
  kind.Field("mesh", &MeshRenderer::mesh)
      .Field("material", &MeshRenderer::materialName)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("shadowSize", &MeshRenderer::shadowSize);
}

Material& MeshRenderer::sharedMaterial() const { return MaterialLibrary::Of(world()).Shared(materialName); }

Material& MeshRenderer::material() {
  if (!instance_) instance_ = MaterialLibrary::Of(world()).Instance(materialName);
  return *instance_;
}

}  // namespace grombolt
