/*
 * Plays the main menu as a user would: it launches the game, presses buttons by their path or
 * sends keys, steps some frames, and then looks at the panels, the static hand-over fields and the
 * files on disk. The remembered panel, the co-op flag, the saves and the loader's request are
 * statics that outlive a scene and even a world. Launch resets the first three but not the
 * loader's request. A relaunch within a test keeps the data folder, so stored settings and
 * training flags carry over, while another test starts with an empty one.
 */
#include "FrontendWorld.h"
#include "backends/ads/DesktopAds.h"
#include "game/campaign/OthersManager.h"
#include "game/campaign/SaveFile.h"
#include "game/campaign/SaveFileFormat.h"
#include "game/frontend/SoundManager.h"
#include "game/services/OrvalleUtils.h"
#include "platform/audio.h"

namespace grombolt {
namespace {

using Panels = MainMenu::Panels;

// The settings screen is a scene of its own and not listed here, so with it open the shown panel
// is "none".
constexpr const char* kPanels[] = {"Canvas/PanelMainMenu", "Canvas/PanelShop", "Canvas/PanelCoop",
                                   "Canvas/PanelJoining", "Canvas/PanelNoInternet"};

class MainMenuTest : public FrontendTest {
 protected:
  // The one panel showing, or "none".
  std::string ShownPanel() const {
    std::string shown = "none";
    for (const char* panel : kPanels) {
      // Panels showing together are joined, as in "Canvas/PanelShop and Canvas/PanelCoop", so a
      // comparison with a single path also fails when an old panel was left up.
      if (Shown(panel)) shown = shown == "none" ? panel : shown + " and " + panel;
    }
    return shown;
  }
  // Arrives at the main menu anew, through the loader, with this panel remembered.
  void ArriveWith(Panels panel, bool online) {
    // Network and panel are set before the load because the menu chooses its panel as it arrives.
    // A failed assertion below leaves this helper but not the test that called it.
    SetOnline(online);
    MainMenu::currentPanel = panel;
    LoadingScreenManager::LoadScene(world(), "MainMenu", Color::black());
    ASSERT_TRUE(StepUntilShowing({"MainMenu"}, 5)) << Loaded();
  }
  // Reads the file itself, not the running manager, to prove what was saved. When the read fails,
  // the expectation reports it and default settings come back.
  OthersInfo StoredSettings() const {
    OthersInfo stored;
    auto read = [&](std::span<const std::uint8_t> bytes) { stored = SaveFileFormat::ReadOthers(bytes); };
    EXPECT_EQ(SaveFile::Read(data() / OthersManager::kFileName, read), SaveFile::Outcome::Read);
    return stored;
  }
  // A false argument leaves the stored flag as it is and does not clear it, so within one data
  // folder training can only be added.
  void TrainTutorials(bool tutorial, bool coopTutorial) {
    if (tutorial) world().prefs().SetInt("WasTrained", 1);
    if (coopTutorial) world().prefs().SetInt("CoopTrained", 1);
  }
};

struct Arrival {
  Panels remembered;
  bool online;
  const char* shown;
  bool heroShown;
  // Differs from `remembered` where a panel that needs the network was replaced by the no-internet
  // one.
  Panels rememberedAfter;
};

TEST_F(MainMenuTest, TheRememberedPanelAndTheNetworkChooseWhatShowsOnArrival) {
  // Being offline turns Coop and Joining into NoInternet and overwrites the remembered panel. The
  // reverse does not happen: a remembered NoInternet stays up even when the network is back. All
  // rows run in one launch, each arriving from the menu the last one left.
  const Arrival arrivals[] = {
      {Panels::MainMenu, true, "Canvas/PanelMainMenu", true, Panels::MainMenu},
      {Panels::MainMenu, false, "Canvas/PanelMainMenu", true, Panels::MainMenu},
      {Panels::SecondTutorial, false, "Canvas/PanelMainMenu", true, Panels::SecondTutorial},
      {Panels::Coop, true, "Canvas/PanelCoop", true, Panels::Coop},
      {Panels::Joining, true, "Canvas/PanelJoining", false, Panels::Joining},
      {Panels::NoInternet, true, "Canvas/PanelNoInternet", false, Panels::NoInternet},
      {Panels::NoInternet, false, "Canvas/PanelNoInternet", false, Panels::NoInternet},
      {Panels::Coop, false, "Canvas/PanelNoInternet", false, Panels::NoInternet},
      {Panels::Joining, false, "Canvas/PanelNoInternet", false, Panels::NoInternet},
  };
  LaunchToMainMenu();
  for (const Arrival& arrival : arrivals) {
    SCOPED_TRACE("panel " + std::to_string(static_cast<int>(arrival.remembered)) +
                 (arrival.online ? ", online" : ", offline"));
    ArriveWith(arrival.remembered, arrival.online);
    EXPECT_EQ(ShownPanel(), arrival.shown);
    EXPECT_EQ(Shown("HERO"), arrival.heroShown);
    EXPECT_EQ(MainMenu::currentPanel, arrival.rememberedAfter);
  }
}

TEST_F(MainMenuTest, ArrivingClearsTheBattlesCoopFlag) {
  LaunchToMainMenu();
  // Set as a co-op battle would leave it; the static survives the change of scene, so the menu has
  // to clear it.
  MenuInGame::isCoop = true;
  ArriveWith(Panels::MainMenu, true);
  EXPECT_FALSE(MenuInGame::isCoop);
}

struct Route {
  const char* name;
  bool tutorial;
  bool coopTutorial;
  bool online;
  const char* button;
  // The change of screen asked for ("" for none) or, without one, the panel shown.
  const char* first;
  // Compared only when `first` names a scene.
  const char* second;
  const char* shown;
  Panels remembered;
  bool coop;
};

TEST_F(MainMenuTest, PlayAndCoopLeadToTheTutorialsFirstThenToTheWorldsAndTheCoopPanel) {
  // The order of the rows matters: the training flags are saved across the relaunches, so rows
  // with fewer tutorials done must come before rows with more. In the last row the no-internet
  // panel shows but MainMenu stays remembered, unlike on arrival, where the remembered panel
  // changes too.
  const Route routes[] = {
      {"first launch, play", false, false, true, "Play", "Tutorial", "MenuInGame", "Canvas/PanelMainMenu", Panels::MainMenu, false},
      {"first launch, co-op", false, false, true, "Coop", "Tutorial", "MenuInGame", "none", Panels::SecondTutorial, false},
      {"tutorial done, play", true, false, true, "Play", "SelectWorld", "", "Canvas/PanelMainMenu", Panels::MainMenu, false},
      {"tutorial done, co-op offline", true, false, false, "Coop", "TutorialCoop", "MenuInGame", "none", Panels::Coop, true},
      {"both done, co-op", true, true, true, "Coop", "", "", "Canvas/PanelCoop", Panels::MainMenu, false},
      {"both done, co-op offline", true, true, false, "Coop", "", "", "Canvas/PanelNoInternet", Panels::MainMenu, false},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    // A new launch for each row puts the remembered panel and the co-op flag back to their
    // starting values.
    LaunchToMainMenu();
    TrainTutorials(route.tutorial, route.coopTutorial);
    SetOnline(route.online);
    // Launch does not reset these, so an earlier row's request could pass for this one's. The
    // marker in the second field shows that a request for a single scene, such as SelectWorld,
    // really writes an empty name there.
    LoadingScreenManager::sceneToLoad1.clear();
    LoadingScreenManager::sceneToLoad2 = "untouched";

    ASSERT_TRUE(Press(std::string("Canvas/PanelMainMenu/Column/") + route.button));
    EXPECT_EQ(LoadingScreenManager::sceneToLoad1, route.first);
    if (*route.first) {
      EXPECT_EQ(LoadingScreenManager::sceneToLoad2, route.second);
      EXPECT_EQ(LoadingScreenManager::colorFade, Color::black());
    }
    // The request is recorded during the press, but the loading scene is looked for after a frame
    // has run.
    Step();
    EXPECT_EQ(world().scenes().Find("Loading") != nullptr, *route.first != '\0');
    EXPECT_EQ(ShownPanel(), route.shown);
    EXPECT_EQ(Shown("HERO"), std::string(route.shown) != "Canvas/PanelNoInternet");
    EXPECT_EQ(MainMenu::currentPanel, route.remembered);
    EXPECT_EQ(MenuInGame::isCoop, route.coop);
  }
}

TEST_F(MainMenuTest, TheCountersShowTheResourcesAndFollowEveryChange) {
  LaunchToMainMenu();
  auto texts = [](const std::vector<Ref<Text>>& labels) {
    std::vector<std::string> shown;
    // A label that no longer exists gives a readable mismatch in place of a null dereference.
    for (const Ref<Text>& label : labels) shown.push_back(label ? label->text : "(gone)");
    return shown;
  };
  // One label on the main panel, one on the resources panel.
  using Labels = std::vector<std::string>;
  EXPECT_EQ(texts(Menu().textCountDH), (Labels{"2", "2"}));
  EXPECT_EQ(texts(Menu().textCountRes), (Labels{"1", "1"}));

  // A new data folder starts with 2 and 1, so these give 2 + 3 = 5 and 1 - 1 = 0. No frame is
  // stepped before the check: the labels follow within the call.
  SaveLoad::IncreaseDH(3);
  SaveLoad::DecreaseRes(1);
  EXPECT_EQ(texts(Menu().textCountDH), (Labels{"5", "5"}));
  EXPECT_EQ(texts(Menu().textCountRes), (Labels{"0", "0"}));
}

TEST_F(MainMenuTest, TheResourcesPanelNeedsTheNetwork) {
  LaunchToMainMenu();
  ASSERT_TRUE(Press("Canvas/PanelMainMenu/Column/Resources"));
  EXPECT_EQ(ShownPanel(), "Canvas/PanelShop");
  EXPECT_FALSE(Shown("HERO"));
  ASSERT_TRUE(Press("Canvas/PanelShop/Close"));
  EXPECT_EQ(ShownPanel(), "Canvas/PanelMainMenu");
  EXPECT_TRUE(Shown("HERO"));

  // The network is asked at the press, so losing it after arrival is enough to turn the same
  // button to the other panel.
  SetOnline(false);
  ASSERT_TRUE(Press("Canvas/PanelMainMenu/Column/Resources"));
  EXPECT_EQ(ShownPanel(), "Canvas/PanelNoInternet");
  EXPECT_FALSE(Shown("HERO"));
}

// No video can be shown yet, so no reward comes; an unknown kind of reward does not even ask.
TEST_F(MainMenuTest, ARewardedVideoGivesNothingWhileNoneIsAvailable) {
  // This first launch is there to have preferences to write to. The second one saves them as it
  // stops this world, and so starts with the fail rate already set.
  Launch();
  world().prefs().SetFloat("adsFailRate", 1);  // every load of the desktop ad network fails
  LaunchToMainMenu();
  for (int type : {1, 2, 3}) {
    SCOPED_TRACE(type);
    // Cleared each time, so that a message from the previous type cannot count for this one.
    OrvalleUtils::toastString.clear();
    Menu().ShowRewardedVideo(type);
    Step();
    EXPECT_EQ(SaveLoad::savesCollection.CountDH, 2);
    EXPECT_EQ(SaveLoad::savesCollection.CountRes, 1);
    EXPECT_EQ(OrvalleUtils::toastString == "No ad available!", type != 3);
  }
}

TEST_F(MainMenuTest, AWatchedRewardedVideoGivesABoostOrAResurrectionByItsType) {
  LaunchToMainMenu();
  struct Case {
    int type, countDH, countRes;
  };
  // The expected counts build up from the starting 2 and 1: type 1 raises the first to 3, type 2
  // the second to 2, and type 3 opens no video and changes neither.
  for (const Case c : {Case{1, 3, 1}, Case{2, 3, 2}, Case{3, 3, 2}}) {
    SCOPED_TRACE(c.type);
    Menu().ShowRewardedVideo(c.type);
    Step();
    // The desktop network's video runs its countdown, then the player closes it.
    ASSERT_EQ(Shown("DesktopAdScreen/FullScreen"), c.type != 3);
    if (c.type != 3) {
      // A little longer than the video, so that frame rounding cannot leave the countdown running
      // when Close is pressed.
      StepSeconds(DesktopAds::kVideoSeconds + 0.1f);
      ASSERT_TRUE(Press("DesktopAdScreen/FullScreen/Close"));
    }
    Step(2);
    EXPECT_EQ(SaveLoad::savesCollection.CountDH, c.countDH);
    EXPECT_EQ(SaveLoad::savesCollection.CountRes, c.countRes);
  }
}

// Each press is checked in four places that could drift apart: the live settings, the audio
// source, the stored file and the icons. The file is read with no frame in between, so the save
// has to happen within the press.
TEST_F(MainMenuTest, SoundToggledTwiceRestoresTheSwitchTheMuteAndTheIconsSavingEachTime) {
  LaunchToMainMenu();
  AudioSource& effects = *SoundManager::instance->soundSource;
  const std::string sound = "Canvas/PanelMainMenu/Sound";

  ASSERT_TRUE(Press(sound));
  EXPECT_FALSE(OthersManager::instance->info.isSound);
  EXPECT_TRUE(effects.mute);
  EXPECT_FALSE(StoredSettings().isSound);
  EXPECT_FALSE(Shown(sound + "/IconOn"));
  EXPECT_TRUE(Shown(sound + "/IconOff"));

  ASSERT_TRUE(Press(sound));
  EXPECT_TRUE(OthersManager::instance->info.isSound);
  EXPECT_FALSE(effects.mute);
  EXPECT_TRUE(StoredSettings().isSound);
  EXPECT_TRUE(Shown(sound + "/IconOn"));
  EXPECT_FALSE(Shown(sound + "/IconOff"));
}

// Unlike the sound switch, this one is also checked for playback: off must stop the music as well
// as mute it, and on must start it again.
TEST_F(MainMenuTest, MusicSwitchedOffStopsTheMenuMusicAndOnStartsItAgain) {
  LaunchToMainMenu();
  AudioSource& music = *SoundManager::instance->bgMusicSource;
  ASSERT_TRUE(Press("Canvas/PanelMainMenu/Music"));
  EXPECT_FALSE(StoredSettings().isMusic);
  EXPECT_TRUE(music.mute);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_TRUE(Shown("Canvas/PanelMainMenu/Music/IconOff"));

  ASSERT_TRUE(Press("Canvas/PanelMainMenu/Music"));
  EXPECT_FALSE(music.mute);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(Shown("Canvas/PanelMainMenu/Music/IconOn"));
}

TEST_F(MainMenuTest, TheSwitchesHoldAcrossARestart) {
  LaunchToMainMenu();
  ASSERT_TRUE(Press("Canvas/PanelMainMenu/Sound"));
  ASSERT_TRUE(Press("Canvas/PanelMainMenu/Music"));

  // A restart on the same data folder: the old world is stopped after pending writes are done, and
  // the switches must come back from disk to the settings, the sources and the icons.
  LaunchToMainMenu();
  EXPECT_FALSE(OthersManager::instance->info.isSound);
  EXPECT_FALSE(OthersManager::instance->info.isMusic);
  EXPECT_TRUE(SoundManager::instance->soundSource->mute);
  EXPECT_TRUE(SoundManager::instance->bgMusicSource->mute);
  EXPECT_TRUE(Shown("Canvas/PanelMainMenu/Sound/IconOff"));
  EXPECT_TRUE(Shown("Canvas/PanelMainMenu/Music/IconOff"));
}

TEST_F(MainMenuTest, TheCoopPanelLeadsToTheJoiningPanelAndBackButtonsReturn) {
  LaunchToMainMenu();
  // Without both flags the Coop button would start a tutorial and not open its panel.
  TrainTutorials(true, true);
  ASSERT_TRUE(Press("Canvas/PanelMainMenu/Column/Coop"));
  ASSERT_TRUE(Press("Canvas/PanelCoop/FindPartner"));
  EXPECT_EQ(ShownPanel(), "Canvas/PanelJoining");
  EXPECT_FALSE(Shown("HERO"));
  ASSERT_TRUE(Press("Canvas/PanelJoining/Back"));
  EXPECT_EQ(ShownPanel(), "Canvas/PanelCoop");
  EXPECT_TRUE(Shown("HERO"));
  ASSERT_TRUE(Press("Canvas/PanelCoop/Back"));
  EXPECT_EQ(ShownPanel(), "Canvas/PanelMainMenu");
}

TEST_F(MainMenuTest, TheSettingsScreenOpensOnTopAndItsCloseBringsTheMainPanelBack) {
  LaunchToMainMenu();
  ASSERT_TRUE(Press("Canvas/PanelMainMenu/SettingsButton"));
  Step();
  EXPECT_TRUE(world().scenes().Find("Settings"));
  EXPECT_EQ(ShownPanel(), "none");
  // Settings is loaded beside the menu and does not become the active scene.
  EXPECT_EQ(ActiveScene(), "MainMenu");

  ASSERT_TRUE(Press("SettingsCanvas/Panel/Close"));
  // The main panel is back as soon as Close is pressed, while the settings scene may take some
  // frames more to unload, hence the wait.
  EXPECT_EQ(ShownPanel(), "Canvas/PanelMainMenu");
  ASSERT_TRUE(StepUntilShowing({"MainMenu"}, 1)) << Loaded();
}

// Escape on a keyboard, B on a gamepad: the back or close button of whatever is up.
TEST_F(MainMenuTest, BackFromEveryPanelAndTheSettingsByKeyboardOrGamepad) {
  const struct {
    const char* open;
    bool gamepad;
  } cases[] = {{"Canvas/PanelMainMenu/Column/Coop", false},     {"Canvas/PanelMainMenu/Column/Resources", true},
               {"Canvas/PanelMainMenu/SettingsButton", false}, {"Canvas/PanelMainMenu/SettingsButton", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.open) + (c.gamepad ? " and B" : " and Escape"));
    LaunchToMainMenu();
    TrainTutorials(true, true);
    ASSERT_TRUE(Press(c.open));
    Step();
    // Makes sure something was really opened; otherwise the check after the back press would pass
    // without testing anything.
    ASSERT_EQ(ShownPanel() == "Canvas/PanelMainMenu", false);
    if (c.gamepad) {
      PressGamepad(GamepadButton::B);
    } else {
      PressEscape();
    }
    // Both kinds of press step one frame themselves, so the main panel must be back within that
    // frame.
    EXPECT_EQ(ShownPanel(), "Canvas/PanelMainMenu");
    EXPECT_TRUE(Shown("HERO"));
    EXPECT_FALSE(world().quitRequested()) << "the back press also quit";
    EXPECT_TRUE(StepUntilShowing({"MainMenu"}, 1)) << Loaded();
    world().prefs().DeleteKey("needShowOAA");  // the next launch would open on the app's own ad
  }
}

// Each key press runs a frame and queues its release for the next, so the two Ups count as
// separate presses. The moves must end on Play, which on a first launch asks for the tutorial.
TEST_F(MainMenuTest, TheArrowsAndEnterPlay) {
  LaunchToMainMenu();
  PressKey(Key::Down);
  PressKey(Key::Up);
  PressKey(Key::Up);
  PressKey(Key::Return);
  EXPECT_EQ(LoadingScreenManager::sceneToLoad1, "Tutorial");
}

TEST_F(MainMenuTest, EscapeQuitsFromTheMainPanelOnly) {
  LaunchToMainMenu();
  ASSERT_TRUE(Press("Canvas/PanelMainMenu/SettingsButton"));
  Step();
  PressEscape();
  EXPECT_FALSE(world().quitRequested()) << "the settings screen was up";

  // The first Escape need not have unloaded the settings scene yet; if it is still there, its own
  // button closes it.
  if (world().scenes().Find("Settings")) {
    ASSERT_TRUE(Press("SettingsCanvas/Panel/Close"));
  }
  // Also lets the queued release of the first Escape through before the key goes down again.
  Step();
  PressEscape();
  EXPECT_TRUE(world().quitRequested());
}

}  // namespace
}  // namespace grombolt
