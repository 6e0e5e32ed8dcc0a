#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/campaign/OthersInfo.h"
#include "game/frontend/SoundSettings.h"
#include "platform/engine.h"

namespace grombolt {

class Localization;

// Keeps the player's settings (sound, music, controls, quality) in "OtherInfo.gd" and sets the
// interface language from the device's language at start. One lives for the whole run.
class OthersManager : public Component, public SoundSettings {
 public:
  static constexpr const char* kFileName = "OtherInfo.gd";

  static Ref<OthersManager> instance;
  // True on a touch platform (on a desktop only with --touch); false while there is no instance.
  static bool IsTouchControl();
  // The engine's quality level of a stored quality name ("Low" 0, "Medium" 2, "High" 4); none for
  // any other name.
  static std::optional<int> QualityLevelOf(const std::string& quality);

  void Created() override;
  void Start() override;

  void UseControlLeftHand(bool value);
  void SetTypeControl(const std::string& type);
  void SetQualityLevel(const std::string& quality);
  void Save();
  void Load();
  void ResetData();
  // Puts the engine at the stored quality's level; an unknown name leaves it where it is.
  void ApplyQuality();
  std::filesystem::path GetSavedFilename() const;
  bool isSoundOn() const override { return info.isSound; }
  bool isMusicOn() const override { return info.isMusic; }

  OthersInfo info;
  // The world's localization service, made by the first manager; the world outlives its components.
  Localization* languageManager = nullptr;

 private:
  void SetStartLanguage();
  void ApplySoundSwitches();
};

}  // namespace grombolt
