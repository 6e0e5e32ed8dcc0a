/*
 * Points two shared materials at the pictures of the world named by the caller, checking first
 * that each file exists. The first instance claims the static reference as it is created.
 */
#include "game/arena/ShadowChanger.h"

#include <filesystem>

#include "game/campaign/SingleInstance.h"
#include "platform/render.h"
#include "platform/schema.h"

namespace grombolt {

Ref<ShadowChanger> ShadowChanger::instance;

void ShadowChanger::Describe(ComponentKind& kind) {
  kind.Field("barrelShadowMat", &ShadowChanger::barrelShadowMat)
      .Field("robotShadowMat", &ShadowChanger::robotShadowMat)
      .Method("LoadTextures", &ShadowChanger::LoadTextures);
}

void ShadowChanger::Created() { SingleInstance::Claim(instance, *this); }

void ShadowChanger::LoadTextures(std::string location) {
  // "Desert" leads to resources/Textures/Shadows/Desert/Barrel.png, and to Robot.png beside it.
  std::string folder = kFolder + location + "/";
  SetMainTexture(barrelShadowMat, folder + "Barrel");
  SetMainTexture(robotShadowMat, folder + "Robot");
}

void ShadowChanger::SetMainTexture(const std::string& material, const std::string& resource) const {
  if (material.empty()) return;
  std::string file = "resources/" + resource + kPictureExtension;
  bool found = std::filesystem::is_regular_file(world().contentFolder() / file);
  // A missing file clears the texture, so the previous world's shadow does not linger on the
  // material.
  MaterialLibrary::Of(world()).Shared(material).texture = found ? file : "";
  if (!found) {
    Log::Warning("No picture \"" + resource + "\" among the resources: the material \"" + material +
                 "\" is left without a texture");
  }
}

}  // namespace grombolt
