/*
 * Loads the settings when the component is created, keeps them in `info` and saves the whole
 * record after each change. Stored values take effect in Load, which sets the mute switches and
 * the quality level. The setters only store: after SetQualityLevel the engine keeps its old level
 * until ApplyQuality runs.
 */
#include "game/campaign/OthersManager.h"

#include "game/campaign/SaveFile.h"
#include "game/campaign/SaveFileFormat.h"
#include "game/campaign/SingleInstance.h"
#include "game/frontend/SoundManager.h"
#include "platform/input.h"
#include "platform/localization.h"
#include "platform/render.h"

namespace grombolt {

Ref<OthersManager> OthersManager::instance;

namespace {

const char* TrueOrFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

bool OthersManager::IsTouchControl() { return instance && Input::Of(instance->world()).touchPlatform(); }

std::optional<int> OthersManager::QualityLevelOf(const std::string& quality) {
  if (quality == "Low") return 0;
  if (quality == "Medium") return 2;
  if (quality == "High") return 4;
  return std::nullopt;
}

void OthersManager::Created() {
  // A component refused by Claim leaves here, so it neither reads nor writes the settings file.
  if (!SingleInstance::Claim(instance, *this)) return;
  SetStartLanguage();
  Load();
}

void OthersManager::Start() {
  if (instance.get() == this) SetStartLanguage();
}

// Picks the first supported language whose English name contains the device's language, so
// "English" would match "English (US)". The comparison is case-sensitive, and without a match the
// language stays as it was.
void OthersManager::SetStartLanguage() {
  languageManager = &Localization::Install(world());
  const std::string& device = languageManager->deviceLanguage();
  // A locale that names no language would be "contained" in every name and pick the first.
  if (device.empty()) return;
  for (const Language& language : languageManager->supportedLanguages()) {
    if (language.englishName.find(device) == std::string::npos) continue;
    languageManager->SetLanguage(language.code);
    return;
  }
}

void OthersManager::UseControlLeftHand(bool value) {
  info.useControlLeftHand = value;
  Save();
}

void OthersManager::SetTypeControl(const std::string& type) {
  info.typeControl = type;
  Save();
}

void OthersManager::SetQualityLevel(const std::string& quality) {
  info.quality = quality;
  Save();
}

void OthersManager::Save() { SaveFile::Write(GetSavedFilename(), SaveFileFormat::Write(info)); }

void OthersManager::Load() {
  // ReadOthers throws before the assignment, so a damaged file cannot leave `info` half filled.
  const auto read = [this](std::span<const std::uint8_t> bytes) { info = SaveFileFormat::ReadOthers(bytes); };
  if (SaveFile::Read(GetSavedFilename(), read) == SaveFile::Outcome::Read) {
    ApplySoundSwitches();
  } else {
    // Missing and Damaged end alike, with defaults written at once. Without a data folder this
    // branch runs on each load and the defaults stay in memory only.
    info = OthersInfo(0);
    Save();
  }
  // The quality chosen last time holds from the start, not only once the settings screen opens.
  ApplyQuality();
}

void OthersManager::ApplyQuality() {
  if (std::optional<int> level = QualityLevelOf(info.quality)) Quality::Of(world()).SetLevel(*level);
}

void OthersManager::ApplySoundSwitches() {
  SoundManager* sound = SoundManager::instance.get();
  Log::Info("load OthersInfo");
  Log::Info(std::string("2. isSound = ") + TrueOrFalse(info.isSound));
  // `mute` is the inverse of the stored switch. The sound manager or its source may be absent, and
  // then the value is only logged.
  if (sound && sound->soundSource) sound->soundSource->mute = !info.isSound;
  Log::Info(std::string("2. isMusic = ") + TrueOrFalse(info.isMusic));
  if (sound && sound->bgMusicSource) sound->bgMusicSource->mute = !info.isMusic;
}

void OthersManager::ResetData() {
  info = OthersInfo(0);
  Save();
  // Once the defaults are written, reading them back unmutes both sources and returns the quality
  // to "Medium", level 2.
  Load();
}

std::filesystem::path OthersManager::GetSavedFilename() const { return SaveFile::PathIn(world().dataFolder(), kFileName); }

}  // namespace grombolt
