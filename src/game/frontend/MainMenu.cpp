/*
 * Drives the main menu: which panel is up, where the play and co-op buttons lead, the sound and
 * music switches, and the rewarded videos. Start hides the main panel and lets ShowArrivalPanel
 * choose one from the static currentPanel, which outlives the menu object and so carries the
 * choice across a tutorial. Saved training keys decide between a tutorial and the real
 * destination, and the online panels depend on hasInternet. Sound settings live in OthersManager
 * and resource counts in SaveLoad; the menu only displays them or asks for changes.
 */
#include "game/frontend/MainMenu.h"

#include <functional>

#include "game/arena/ShadowChanger.h"
#include "game/campaign/MenuInGame.h"
#include "game/campaign/OthersManager.h"
#include "game/campaign/SaveLoad.h"
#include "game/frontend/LoadingScreenManager.h"
#include "game/frontend/SoundManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvalleUtils.h"
#include "game/services/UIAnalyticEvents.h"
#include "platform/network.h"
#include "platform/scenes.h"
#include "platform/schema.h"

namespace grombolt {

std::function<void()> MainMenu::refreshCounts;
// Static so that ClickCoop can set it before leaving for a tutorial and the next menu's Start can
// read it.
MainMenu::Panels MainMenu::currentPanel = MainMenu::Panels::MainMenu;

namespace {

// The tutorials are played in the first world's look.
constexpr const char* kTutorialWorld = "Desert";
// Loaded as the second scene next to a tutorial scene.
constexpr const char* kBattleMenuScene = "MenuInGame";

}  // namespace

void MainMenu::Describe(ComponentKind& kind) {
  kind.Field("panelMainMenu", &MainMenu::panelMainMenu)
      .Field("panelShop", &MainMenu::panelShop)
      .Field("panelCoop", &MainMenu::panelCoop)
      .Field("panelJoining", &MainMenu::panelJoining)
      .Field("panelNoInternet", &MainMenu::panelNoInternet)
      .Field("HERO", &MainMenu::HERO)
      .Field("iconSoundOn", &MainMenu::iconSoundOn)
      .Field("iconSoundOff", &MainMenu::iconSoundOff)
      .Field("iconMusicOn", &MainMenu::iconMusicOn)
      .Field("iconMusicOff", &MainMenu::iconMusicOff)
      .Field("textCountDH", &MainMenu::textCountDH)
      .Field("textCountRes", &MainMenu::textCountRes)
      .Method("SelectWorld", &MainMenu::SelectWorld)
      .Method("ClickCoop", &MainMenu::ClickCoop)
      .Method("ClickShop", &MainMenu::ClickShop)
      .Method("ClickSound", &MainMenu::ClickSound)
      .Method("ClickMusic", &MainMenu::ClickMusic)
      .Method("ShowRewardedVideo", &MainMenu::ShowRewardedVideo)
      .Method("ClickCloseSettings", &MainMenu::ClickCloseSettings)
      .Method("ClickSettings", &MainMenu::ClickSettings)
      .Method("ClickVideoDoubleHealth", &MainMenu::ClickVideoDoubleHealth)
      .Method("ClickVideoResurrection", &MainMenu::ClickVideoResurrection)
      .Method("ClickBack", &MainMenu::ClickBack)
      .Method("ClickFindPartner", &MainMenu::ClickFindPartner)
      .Method("ClickCancelJoining", &MainMenu::ClickCancelJoining);
}

void MainMenu::Created() {
  refreshCounts = [this] { RefreshCounts(); };
}

// The stored function captures this, so it must be cleared before the menu object goes away.
// Callers test it for being empty first.
void MainMenu::Destroyed() { refreshCounts = nullptr; }

void MainMenu::Start() {
  Show(panelMainMenu, false);
  ShowArrivalPanel();
  RefreshSoundAndMusicIcons();
  // ClickCoop raises this flag for the co-op tutorial; coming back to the menu lowers it again.
  MenuInGame::isCoop = false;
  RefreshCounts();
}

void MainMenu::ShowArrivalPanel() {
  switch (currentPanel) {
    case Panels::MainMenu:
    // A player sent to the basic tutorial from the co-op button comes back to the main panel, not
    // to co-op.
    case Panels::SecondTutorial:
      Show(panelMainMenu, true);
      return;
    case Panels::NoInternet:
      ShowNoInternet();
      return;
    case Panels::Coop:
    case Panels::Joining:
      break;
  }
  // Only the co-op and joining panels get this far, and both need a connection.
  if (!hasInternet()) {
    ShowNoInternet();
    currentPanel = Panels::NoInternet;
  } else if (currentPanel == Panels::Coop) {
    Show(panelCoop, true);
  } else {
    // HERO makes way for the joining and no-internet panels but stays visible beside the co-op
    // panel, the same as in the click handlers.
    Show(HERO, false);
    Show(panelJoining, true);
  }
}

void MainMenu::ShowNoInternet() {
  Show(HERO, false);
  Show(panelNoInternet, true);
}

void MainMenu::SelectWorld() {
  AnalyticsManager::ReportButton("mainMenu_play");
  // Only the presence of the key counts; its value is not read. Without it the play button leads
  // to the tutorial instead of the world selection.
  if (world().prefs().HasKey("WasTrained")) {
    LoadingScreenManager::LoadScene(world(), "SelectWorld", Color::black());
  } else {
    LoadTutorial("Tutorial");
  }
  PlayButtonSound();
}

void MainMenu::ClickCoop() {
  AnalyticsManager::ReportButton("mainMenu_coop");
  Show(panelMainMenu, false);
  // Basic training comes first, then co-op training, then the panel itself. A player with
  // "WasTrained" but not "CoopTrained" is sent to "TutorialCoop" and, if online, finds the co-op
  // panel open on the next arrival.
  if (!world().prefs().HasKey("WasTrained")) {
    currentPanel = Panels::SecondTutorial;
    LoadTutorial("Tutorial");
  } else if (world().prefs().HasKey("CoopTrained")) {
    if (hasInternet()) {
      RefreshCounts();
      Show(panelCoop, true);
    } else {
      ShowNoInternet();
    }
  } else {
    // Both statics must be set before the menu is left, as the load that follows replaces this
    // scene.
    MenuInGame::isCoop = true;
    currentPanel = Panels::Coop;
    LoadTutorial("TutorialCoop");
  }
  PlayButtonSound();
}

void MainMenu::LoadTutorial(const char* scene) {
  // The world's textures are requested before the scene change starts; without a ShadowChanger the
  // tutorial loads all the same.
  if (ShadowChanger::instance) ShadowChanger::instance->LoadTextures(kTutorialWorld);
  LoadingScreenManager::LoadScenes(world(), scene, kBattleMenuScene, Color::black());
}

void MainMenu::ClickShop() {
  AnalyticsManager::ReportButton("mainMenu_shop");
  Show(panelMainMenu, false);
  // HERO is hidden on both paths, so the no-internet panel can be shown directly here without
  // ShowNoInternet.
  Show(HERO, false);
  if (hasInternet()) {
    RefreshCounts();
    Show(panelShop, true);
  } else {
    Show(panelNoInternet, true);
  }
  PlayButtonSound();
}

void MainMenu::ClickSound() {
  AnalyticsManager::ReportButton("mainMenu_sound");
  // Pointers to members name the setting and the audio source, so sound and music share one
  // implementation in FlipSwitch.
  FlipSwitch(&OthersInfo::isSound, &SoundManager::soundSource);
}

void MainMenu::ClickMusic() {
  AnalyticsManager::ReportButton("mainMenu_music");
  FlipSwitch(&OthersInfo::isMusic, &SoundManager::bgMusicSource);
}

// The switch and the mute of its source move together, and the settings file keeps them.
void MainMenu::FlipSwitch(bool OthersInfo::*flag, Ref<AudioSource> SoundManager::*source) {
  if (OthersManager* settings = OthersManager::instance.get()) {
    // Mute is the inverse of the switch: with isSound true, a click makes on false, stores false
    // and sets mute to true. The setting is still flipped and saved when there is no SoundManager.
    bool on = !(settings->info.*flag);
    settings->info.*flag = on;
    SoundManager* sound = SoundManager::instance.get();
    if (sound && sound->*source) (sound->*source)->mute = !on;
    settings->Save();
  }
  RefreshSoundAndMusicIcons();
  PlayButtonSound();
}

// Does more than the icons: it also starts or stops the menu music to match the setting. Start
// relies on this to get the music going on arrival, and a flip of the sound switch passes through
// here as well.
void MainMenu::RefreshSoundAndMusicIcons() {
  const OthersManager* settings = OthersManager::instance.get();
  // Without settings the icons and the music are left as they are.
  if (!settings) return;
  Show(iconSoundOn, settings->info.isSound);
  Show(iconSoundOff, !settings->info.isSound);
  Show(iconMusicOn, settings->info.isMusic);
  Show(iconMusicOff, !settings->info.isMusic);
  SoundManager* sound = SoundManager::instance.get();
  if (!sound) return;
  if (settings->info.isMusic) {
    sound->PlayMenusBackgroundMusic();
  } else {
    sound->StopBackgroundMusic();
  }
}

void MainMenu::RefreshCounts() {
  WriteCount(textCountDH, SaveLoad::savesCollection.CountDH);
  WriteCount(textCountRes, SaveLoad::savesCollection.CountRes);
}

void MainMenu::WriteCount(const std::vector<Ref<Text>>& texts, int count) {
  // One count can appear in several labels, so each list is written in full; empty entries are
  // skipped.
  for (const Ref<Text>& text : texts) {
    if (text) text->text = std::to_string(count);
  }
}

// The reward is given only when the ad network confirms it; its resources save refreshes the counts.
// Without an ad controller no video is ever available.
void MainMenu::ShowRewardedVideo(int type) {
  // The type becomes part of the reported name, so type 1 is reported as "mainMenu_showReward1".
  // Unknown types are reported too, then dropped below before any ad is requested.
  AnalyticsManager::ReportButton("mainMenu_showReward" + std::to_string(type));
  std::function<void()> reward;
  if (type == kRewardDoubleHealth) {
    // The reward captures nothing from the menu, so it does not depend on this object still
    // existing when it runs.
    reward = [] {
      SaveLoad::IncreaseDH(1);
      UIAnalyticEvents::CompleteRewarded("HP");
    };
  } else if (type == kRewardResurrection) {
    reward = [] {
      SaveLoad::IncreaseRes(1);
      UIAnalyticEvents::CompleteRewarded("Res");
    };
  } else {
    return;
  }
  if (AdsManager* ads = AdsManager::instance.get()) {
    ads->ShowRewardVideo("mainmenu", "rewardVideo", std::move(reward));
  } else {
    OrvalleUtils::showToastOnUiThread("No ad available!");
  }
  // Shows the counts as they stand at this moment; a reward confirmed later is not included here.
  if (refreshCounts) refreshCounts();
}

void MainMenu::ClickVideoDoubleHealth() {
  ShowRewardedVideo(kRewardDoubleHealth);
  PlayButtonSound();
}

void MainMenu::ClickVideoResurrection() {
  ShowRewardedVideo(kRewardResurrection);
  PlayButtonSound();
}

void MainMenu::ClickCloseSettings() {
  AnalyticsManager::ReportButton("mainMenu_closeSetting");
  // Counterpart to ClickSettings, which hid this panel when it opened the settings scene.
  Show(panelMainMenu, true);
}

void MainMenu::ClickSettings() {
  // A second press while the settings scene is present must not stack another copy on top.
  if (world().scenes().Find(kSettingsScene)) return;
  Show(panelMainMenu, false);
  world().scenes().LoadScene(kSettingsScene, LoadSceneMode::Additive);
  PlayButtonSound();
}

void MainMenu::ClickBack() {
  // Hides all four side panels without asking which one is open, so the same handler serves each
  // of them. HERO has to be restored too, since most of those panels hide it.
  for (const Ref<Object>& panel : {panelShop, panelCoop, panelJoining, panelNoInternet}) Show(panel, false);
  Show(panelMainMenu, true);
  Show(HERO, true);
  PlayButtonSound();
}

void MainMenu::ClickFindPartner() {
  Show(panelCoop, false);
  Show(HERO, false);
  Show(panelJoining, true);
  PlayButtonSound();
}

// Undoes ClickFindPartner step by step, returning to the co-op panel and not to the main one.
void MainMenu::ClickCancelJoining() {
  Show(panelJoining, false);
  Show(HERO, true);
  Show(panelCoop, true);
  PlayButtonSound();
}

// Any state other than NotReachable counts as online. It is asked afresh on each call, so the
// answer can change between two clicks.
bool MainMenu::hasInternet() { return Network::Of(world()).reachability() != NetworkReachability::NotReachable; }

void MainMenu::PlayButtonSound() {
  if (SoundManager::instance) SoundManager::instance->PlayButton();
}

void MainMenu::Show(const Ref<Object>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace grombolt
