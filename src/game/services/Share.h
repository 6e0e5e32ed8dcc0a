#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine.h"

namespace grombolt {

// The share button: hands the promotional picture and an invitation line with the store link to
// the system's share sheet. The picture is copied into the data folder first, where the receiving
// application can read it.
class Share : public Component {
 public:
  // The game's store page, a setting of the build.
  static const std::string AndroidLink;
  static const std::string iOSLink;
  static constexpr const char* kSharedImageFile = "MyImage.png";

  static void Describe(ComponentKind& kind);

  void Send() { StartRoutine(ShareAndroidText()); }
  void OnAndroidTextSharingClick() { StartRoutine(ShareAndroidText()); }
  void OniOSTextSharingClick() {}

  std::string subject = "Join new game " + AndroidLink;
  // A picture of the game's own, content/resources/Textures/UI/<imageName>.png.
  std::string imageName = "Promo_1024x500";

 private:
  Routine ShareAndroidText();
  // The copy in the data folder, or none (after logging why) when there is no picture to share.
  std::optional<std::filesystem::path> WriteSharedImage() const;
  std::optional<std::filesystem::path> PicturePath() const;
};

}  // namespace grombolt
