#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace grombolt {

class AudioSource;
class OthersInfo;
class SoundManager;

// The hub of the game: which of its panels shows on arrival, the way to play, co-op, the
// resources and the sound and music switches.
class MainMenu : public Component {
 public:
  enum class Panels : int { MainMenu = 0, Coop = 1, Joining = 2, SecondTutorial = 3, NoInternet = 4 };

  // The live menu's RefreshCounts while a main menu exists, empty otherwise.
  static std::function<void()> refreshCounts;
  // The panel to show the next time the menu opens.
  static Panels currentPanel;

  static constexpr const char* kSettingsScene = "Settings";
  static constexpr int kRewardDoubleHealth = 1;
  static constexpr int kRewardResurrection = 2;

  static void Describe(ComponentKind& kind);

  Ref<Object> panelMainMenu;
  Ref<Object> panelShop;
  Ref<Object> panelCoop;
  Ref<Object> panelJoining;
  Ref<Object> panelNoInternet;
  Ref<Object> HERO;
  Ref<Object> iconSoundOn;
  Ref<Object> iconSoundOff;
  Ref<Object> iconMusicOn;
  Ref<Object> iconMusicOff;
  std::vector<Ref<Text>> textCountDH;
  std::vector<Ref<Text>> textCountRes;

  void Created() override;
  void Start() override;
  void Destroyed() override;

  void SelectWorld();
  void ClickCoop();
  void ClickShop();
  void ClickSound();
  void ClickMusic();
  void ShowRewardedVideo(int type);
  void ClickCloseSettings();
  // Puts the settings screen on top and hides the main panel until it closes.
  void ClickSettings();
  // The resources panel's video buttons: a boost, a resurrection.
  void ClickVideoDoubleHealth();
  void ClickVideoResurrection();
  // The panel switches: back to the main panel, the co-op panel to the joining panel and back.
  void ClickBack();
  void ClickFindPartner();
  void ClickCancelJoining();

  void RefreshCounts();
  void RefreshSoundAndMusicIcons();
  bool hasInternet();

 private:
  void FlipSwitch(bool OthersInfo::*flag, Ref<AudioSource> SoundManager::*source);
  void ShowArrivalPanel();
  void ShowNoInternet();
  void LoadTutorial(const char* scene);
  void PlayButtonSound();
  static void Show(const Ref<Object>& object, bool shown);
  static void WriteCount(const std::vector<Ref<Text>>& texts, int count);
};

}  // namespace grombolt
