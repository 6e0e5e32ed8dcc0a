#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "media/render/Material.h"

namespace grombolt {

class ComponentKind;

// Draws a mesh at its object's placement: a primitive ("Box", "Cylinder", "Sphere", "Capsule",
// "Plane", "Cone": see Primitives)
// or a mesh file under content/ ("meshes/Tank.obj"). Casts a soft blob shadow on the ground.
class MeshRenderer : public Component {
 public:
  static void Describe(ComponentKind& kind);
  void Created() override;

  // The material shared by every renderer with the same name.
  Material& sharedMaterial() const;
  // This renderer's own copy, made on first use; changing it changes only this renderer.
  Material& material();
  const Material& drawnMaterial() const { return instance_ ? *instance_ : sharedMaterial(); }

  std::string mesh = "Box";
  std::string materialName = "Default";
  bool castShadows = true;
  // Diameter of the blob shadow in world units; 0: from the object's scale.
  float shadowSize = 0;
  // The texture's repeat on this renderer alone (level floors fit it to their size); (0, 0) keeps
  // the material's.
  Vector2 textureScale{0, 0};

 private:
  std::unique_ptr<Material> instance_;
};

}  // namespace grombolt
