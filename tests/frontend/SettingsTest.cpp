/*
 * Checks the settings screen by pressing its controls in the running game and comparing three
 * things: what the panel shows, what OthersManager has stored and what the engine's quality level
 * is. A test launches to the main menu, may change the stored choices, and then opens the screen,
 * which takes its state from them. The helpers of the fixture read the open screen, so they need
 * OpenSettings first, and again after a relaunch.
 */
#include "FrontendWorld.h"
#include "game/campaign/OthersManager.h"
#include "game/frontend/Settings.h"
#include "platform/render.h"

namespace grombolt {
namespace {

constexpr const char* kPanel = "SettingsCanvas/Panel";

class SettingsTest : public FrontendTest {
 protected:
  // A failed assertion here ends the helper but not the test that called it.
  void OpenSettings() {
    ASSERT_TRUE(Press("Canvas/PanelMainMenu/SettingsButton"));
    Step();
    ASSERT_TRUE(world().FindFirst<Settings>()) << Loaded();
  }
  Settings& SettingsScreen() const { return *world().FindFirst<Settings>(); }
  OthersInfo& Stored() const { return OthersManager::instance->info; }
  // The alphas of group `n`'s images and label, which all agree when the screen is right.
  float GroupAlpha(int n) const {
    // `n` runs from 1 to 4, like the control names. The label's alpha serves as the reference for
    // the images.
    const Settings& screen = SettingsScreen();
    const std::vector<Ref<Image>>* images[] = {&screen.imagesButton1, &screen.imagesButton2, &screen.imagesButton3,
                                               &screen.imagesButton4};
    const Ref<Text>* texts[] = {&screen.textButton1, &screen.textButton2, &screen.textButton3, &screen.textButton4};
    float alpha = (*texts[n - 1])->color.a;
    // An empty list would let the loop below pass without comparing anything.
    EXPECT_FALSE(images[n - 1]->empty());
    for (const Ref<Image>& image : *images[n - 1]) EXPECT_FLOAT_EQ(image->color.a, alpha) << "group " << n;
    return alpha;
  }
  // How many of the four scheme pictures the canvas draws flipped left to right.
  int PicturesDrawnMirrored() const {
    // Reads the canvas's draw list, so it shows that the negative scale reaches the drawing and
    // not just the transform.
    int mirrored = 0;
    for (const CanvasItem& item : Get<Canvas>("SettingsCanvas").Items()) {
      if (item.mirrored && item.graphic->object().name() == "Picture") ++mirrored;
    }
    return mirrored;
  }
  std::vector<float> PictureScales() const {
    std::vector<float> scales;
    for (int n = 1; n <= 4; ++n) {
      scales.push_back(Get<RectTransform>(std::string(kPanel) + "/Control" + std::to_string(n) + "/Picture")
                           .transform().localScale().x);
    }
    return scales;
  }
  // Toggles that are on together are joined, as in "Low+High", so comparing with a single name
  // also proves that the others are off.
  std::string QualityShown() const {
    std::string shown;
    for (const char* name : {"Low", "Medium", "High"}) {
      if (Get<Toggle>(std::string(kPanel) + "/" + name).isOn()) shown += shown.empty() ? name : std::string("+") + name;
    }
    return shown.empty() ? "none" : shown;
  }
};

TEST_F(SettingsTest, OnlyTheStoredControlSchemesGroupIsLit) {
  // "Joystick" belongs to none of the four groups, so all of them must be dimmed.
  const struct {
    const char* typeControl;
    int lit;  // 0: none
  } cases[] = {{"PadTap", 1}, {"2PadsNeedShoot", 2}, {"2PadsAutoShoot", 3}, {"PadShootAutoAim", 4}, {"Joystick", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typeControl);
    LaunchToMainMenu();
    // Stored before the screen opens, because the light is set from the stored scheme at that
    // point.
    OthersManager::instance->SetTypeControl(c.typeControl);
    OpenSettings();
    for (int n = 1; n <= 4; ++n) {
      EXPECT_FLOAT_EQ(GroupAlpha(n), n == c.lit ? 1.0f : Settings::kDimmedAlpha) << "group " << n;
    }
  }
}

TEST_F(SettingsTest, ChoosingASchemeStoresItAndMovesTheLight) {
  LaunchToMainMenu();
  OpenSettings();
  ASSERT_TRUE(Press(std::string(kPanel) + "/Control2"));
  EXPECT_EQ(Stored().typeControl, "2PadsNeedShoot");
  EXPECT_FLOAT_EQ(GroupAlpha(2), 1);
  EXPECT_FLOAT_EQ(GroupAlpha(4), Settings::kDimmedAlpha);
}

TEST_F(SettingsTest, LeftHandedMirrorsEverySchemePictureAndBack) {
  LaunchToMainMenu();
  OpenSettings();
  const std::string toggle = std::string(kPanel) + "/LeftHand";
  ASSERT_TRUE(Press(toggle));
  EXPECT_TRUE(Stored().useControlLeftHand);
  EXPECT_EQ(PictureScales(), (std::vector<float>{-1, -1, -1, -1}));
  EXPECT_EQ(PicturesDrawnMirrored(), 4);
  ASSERT_TRUE(Press(toggle));
  EXPECT_FALSE(Stored().useControlLeftHand);
  EXPECT_EQ(PictureScales(), (std::vector<float>{1, 1, 1, 1}));
  EXPECT_EQ(PicturesDrawnMirrored(), 0);
}

TEST_F(SettingsTest, TheQualityTogglesAreOneChoiceThatSetsTheEnginesLevel) {
  LaunchToMainMenu();
  OpenSettings();
  EXPECT_EQ(QualityShown(), "Medium");
  const struct {
    const char* press;
    // "Low" is pressed twice in a row, since a second press on the chosen toggle must not switch
    // it off. The names map to the engine's levels 0, 2 and 4.
    int level;
  } presses[] = {{"Low", 0}, {"Low", 0}, {"High", 4}, {"Medium", 2}};
  for (const auto& press : presses) {
    SCOPED_TRACE(press.press);
    ASSERT_TRUE(Press(std::string(kPanel) + "/" + press.press));
    EXPECT_EQ(QualityShown(), press.press);
    EXPECT_EQ(Stored().quality, press.press);
    EXPECT_EQ(Quality::Of(world()).level(), press.level);
  }
}

TEST_F(SettingsTest, AnUnknownStoredQualityShowsNoToggleAndChangesNothing) {
  LaunchToMainMenu();
  OthersManager::instance->SetQualityLevel("Ultra");
  // Level 5 is none of the three the toggles set, so any change made by opening the screen would
  // show. It is set after the stored name, so it is the value in force when the screen opens.
  Quality::Of(world()).SetLevel(5);
  OpenSettings();
  EXPECT_EQ(QualityShown(), "none");
  EXPECT_EQ(Quality::Of(world()).level(), 5);
  EXPECT_EQ(Stored().quality, "Ultra");
}

TEST_F(SettingsTest, TheChoicesHoldAcrossARestartAndTheQualityFromTheFirstFrame) {
  LaunchToMainMenu();
  OpenSettings();
  ASSERT_TRUE(Press(std::string(kPanel) + "/Control1"));
  ASSERT_TRUE(Press(std::string(kPanel) + "/LeftHand"));
  ASSERT_TRUE(Press(std::string(kPanel) + "/Low"));

  // Launches without waiting for the main menu, so the quality is checked before any settings
  // screen could have applied it.
  Launch();
  EXPECT_EQ(Quality::Of(world()).level(), 0) << "the stored quality waited for the settings screen";
  ASSERT_TRUE(StepUntilShowing({"MainMenu"}, 6)) << Loaded();
  OpenSettings();
  EXPECT_EQ(QualityShown(), "Low");
  EXPECT_FLOAT_EQ(GroupAlpha(1), 1);
  EXPECT_EQ(PictureScales(), (std::vector<float>{-1, -1, -1, -1}));
  EXPECT_TRUE(Get<Toggle>(std::string(kPanel) + "/LeftHand").isOn());
}

}  // namespace
}  // namespace grombolt
