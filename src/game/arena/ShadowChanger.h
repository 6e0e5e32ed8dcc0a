#pragma once

#include <string>

#include "platform/engine.h"

namespace grombolt {

// Keeps the shadow pictures of barrels and robots in tune with the world being played: each world's
// floor has its own pair. One lives for the whole run; a second one removes itself.
class ShadowChanger : public Component {
 public:
  static constexpr const char* kFolder = "Textures/Shadows/";
  // Pictures among the resources are named without this extension.
  static constexpr const char* kPictureExtension = ".png";

  static Ref<ShadowChanger> instance;

  static void Describe(ComponentKind& kind);

  // The shared materials whose main texture follows the world, by name.
  std::string barrelShadowMat;
  std::string robotShadowMat;

  void Created() override;
  // `location` is a world's name ("Desert"); a world without pictures leaves the materials bare.
  void LoadTextures(std::string location);

 private:
  void SetMainTexture(const std::string& material, const std::string& resource) const;
};

}  // namespace grombolt
