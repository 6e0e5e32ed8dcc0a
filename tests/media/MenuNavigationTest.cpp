/*
 * Drives menus by keyboard and gamepad and checks which widget is selected, how it is drawn and
 * which buttons get clicked. The screens are read from JSON, input is queued and the world
 * stepped, and the EventSystem turns the input into a selection, a submit or a cancel. Button
 * listeners record the clicks in order, so a test compares one list of names. The first direction
 * pressed picks a starting widget without moving, which is why the key sequences hold one press
 * more than the moves they make.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MediaWorld.h"
#include "media/input/Input.h"
#include "media/input/InputScriptPlayer.h"
#include "media/ui/Button.h"
#include "media/ui/Canvas.h"
#include "media/ui/EventSystem.h"
#include "media/ui/Image.h"
#include "media/ui/Toggle.h"

namespace grombolt {
namespace {

// A menu: Back, Left, Middle and Right in a row, Below under Middle. Hidden (inactive) sits
// between Middle and Right and Locked (not interactable) between Middle and Below, where a
// navigation that did not skip them would land. Back is the menu's cancel button. The dialog, a
// canvas drawn over the menu, is hidden at first.
const char* const kScreens = R"([
  {"name": "Menu", "components": [{"kind": "Canvas"}, {"kind": "RectTransform"}], "children": [
    {"name": "Back", "components": [{"kind": "RectTransform", "anchoredPosition": [-800, 100], "sizeDelta": [200, 100]},
                                    {"kind": "Image"}, {"kind": "Button", "cancel": true}]},
    {"name": "Left", "components": [{"kind": "RectTransform", "anchoredPosition": [-400, 100], "sizeDelta": [200, 100]},
                                    {"kind": "Image"}, {"kind": "Button"}]},
    {"name": "Middle", "components": [{"kind": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [200, 100]},
                                      {"kind": "Image"}, {"kind": "Button", "highlightedColor": [1, 1, 0, 1]}]},
    {"name": "Hidden", "active": false,
     "components": [{"kind": "RectTransform", "anchoredPosition": [200, 100], "sizeDelta": [100, 100]},
                    {"kind": "Image"}, {"kind": "Button"}]},
    {"name": "Right", "components": [{"kind": "RectTransform", "anchoredPosition": [400, 100], "sizeDelta": [200, 100]},
                                     {"kind": "Image"}, {"kind": "Button"}]},
    {"name": "Locked", "components": [{"kind": "RectTransform", "anchoredPosition": [0, -50], "sizeDelta": [200, 50]},
                                      {"kind": "Image"}, {"kind": "Button", "interactable": false}]},
    {"name": "Below", "components": [{"kind": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [200, 100]},
                                     {"kind": "Image"}, {"kind": "Button"}]}]},
  {"name": "Dialog", "components": [{"kind": "Canvas", "sortingOrder": 5}, {"kind": "RectTransform"}],
   "children": [
    {"name": "Yes", "components": [{"kind": "RectTransform", "anchoredPosition": [-200, 0], "sizeDelta": [200, 100]},
                                   {"kind": "Image"}, {"kind": "Button"}]},
    {"name": "No", "components": [{"kind": "RectTransform", "anchoredPosition": [200, 0], "sizeDelta": [200, 100]},
                                  {"kind": "Image"}, {"kind": "Button", "cancel": true}]},
    {"name": "Sound", "components": [{"kind": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [100, 100]},
                                     {"kind": "Image"}, {"kind": "Toggle"}]}]}])";

// The two screens in a headless world, with the clicks of their buttons in order.
struct MenuScreens {
  // Builds both screens, adds the listeners while the dialog is still shown, then hides it and
  // runs a frame so that tests begin with the menu alone. The listeners hold a pointer to this
  // object, so it must not be copied or moved afterwards.
  MenuScreens() {
    media.Read(kScreens);
    media.Step();
    for (const char* path : {"Menu/Back", "Menu/Left", "Menu/Middle", "Menu/Right", "Menu/Below", "Dialog/Yes", "Dialog/No"}) {
      // Keeps the part after the slash: "Menu/Back" is recorded as "Back".
      std::string name = std::string(path).substr(std::string(path).find('/') + 1);
      media.Get<Button>(path).AddListener([this, name] { clicks.push_back(name); });
    }
    dialog = &media.Find("Dialog");
    dialog->SetActive(false);
    media.Step();
  }

  // Inside the struct the plain name Key means this method, so the parameter type needs its
  // namespace. Key::Left and the like still work, since a name before :: is looked up among types
  // and namespaces and skips functions.
  void Key(grombolt::Key key, bool down) {
    Input::Of(*media.world).Queue({down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, key, 0, 0, {}});
  }
  // Each key pressed and released, a frame apart; "Right Down Return".
  void Tap(const std::string& keys) {
    // Names are split at blanks, so an empty string presses nothing. Each must be one that
    // KeyFromName knows, since the result is used directly. A tap lasts one frame, far too short
    // to start the repeat of a held direction.
    std::istringstream names(keys);
    for (std::string name; names >> name;) {
      Key(*KeyFromName(name), true);
      media.Step();
      Key(*KeyFromName(name), false);
      media.Step();
    }
  }
  std::string Selected() const {
    // An empty string stands for no selection, so tests can compare names without checking for
    // null.
    Selectable* selected = media.world->FindSystem<EventSystem>()->selected();
    return selected ? selected->object().name() : "";
  }

  MediaWorld media;
  Object* dialog = nullptr;
  std::vector<std::string> clicks;
};

// Each test gets a fixture of its own, and with it newly built screens with no clicks and no
// selection.
class MenuNavigationTest : public ::testing::Test, public MenuScreens {};

TEST_F(MenuNavigationTest, ArrowsMoveToTheNearestWidgetThatWayAndStopAtTheEdge) {
  // Middle lies 100 from the centre and Below 200. Locked is closer at 50 but can't be used, so
  // the first arrow picks Middle. The move needn't be straight: "Right Right Down" goes from Right
  // to Below, 400 to the side and 300 down, as nothing usable is directly underneath.
  struct Case {
    const char* keys;
    const char* selected;
  } cases[] = {
      {"", ""},  // nothing is selected before the first arrow
      {"Up", "Middle"},  // the first arrow picks the widget nearest the centre
      {"Right Right", "Right"},  // over the inactive one
      {"Right Right Right", "Right"},
      {"Left Left", "Left"},
      {"Left Left Left", "Back"},
      {"Left Left Left Left", "Back"},
      {"Down Down", "Below"},  // over the one that is not interactable
      {"Down Down Down", "Below"},
      {"Down Down Up", "Middle"},
      {"Up Up", "Middle"},
      {"Down Down Left", "Left"},
      {"Right Right Down", "Below"},
      {"Left Left Down", "Below"},
  };
  for (const Case& c : cases) {
    // A new set of screens for each case, as a selection left by the case before would change
    // where the arrows lead.
    MenuScreens fresh;
    fresh.Tap(c.keys);
    EXPECT_EQ(fresh.Selected(), c.selected) << c.keys;
    EXPECT_TRUE(fresh.clicks.empty()) << c.keys;
  }
}

TEST_F(MenuNavigationTest, TheSelectedWidgetIsHighlightedUntilThePointerIsUsed) {
  Tap("Down");
  ASSERT_EQ(Selected(), "Middle");
  EXPECT_TRUE(media.Get<Button>("Menu/Middle").isSelected());
  EXPECT_EQ(media.Get<Image>("Menu/Middle").drawColor(), (Color{1, 1, 0, 1}));
  Tap("Left");
  EXPECT_FALSE(media.Get<Button>("Menu/Middle").isSelected());
  EXPECT_EQ(media.Get<Image>("Menu/Middle").drawColor(), Color::white());
  // A pointer move alone, without a click, is enough to drop the selection.
  Input::Of(*media.world).Queue({InputEvent::Type::MouseMove, Key::A, 0, 0, {5, 5}});
  media.Step();
  EXPECT_EQ(Selected(), "");
  EXPECT_FALSE(media.Get<Button>("Menu/Left").isSelected());
  Tap("Return");
  EXPECT_TRUE(clicks.empty()) << "Enter presses nothing without a selection";
}

TEST_F(MenuNavigationTest, EnterAndSpaceClickTheSelectedWidgetAndShowItPressed) {
  Tap("Return Space");
  EXPECT_TRUE(clicks.empty()) << "nothing selected yet";
  // Middle, then Right, which Return clicks; Left goes back to Middle, which Space clicks.
  Tap("Right Right Return Left Space");
  EXPECT_EQ(clicks, (std::vector<std::string>{"Right", "Middle"}));
  const Button& middle = media.Get<Button>("Menu/Middle");
  // Tap has already released the key and run another frame, so the pressed colour comes from the
  // time a submit is shown and not from a key still held.
  EXPECT_EQ(media.Get<Image>("Menu/Middle").drawColor(), middle.pressedColor) << "just pressed";
  media.StepSeconds(Selectable::kSubmitShown);
  EXPECT_EQ(media.Get<Image>("Menu/Middle").drawColor(), middle.highlightedColor) << "and still selected";
}

TEST_F(MenuNavigationTest, EscapeClicksTheTopmostMenusCancelButtonOnly) {
  Tap("Escape");
  EXPECT_EQ(clicks, (std::vector<std::string>{"Back"}));
  clicks.clear();
  dialog->SetActive(true);
  // Yes, No and Sound all lie 200 from the dialog's centre, and the tie goes to Yes, the first
  // listed. Escape clicks No without moving that selection.
  Tap("Right Escape");
  EXPECT_EQ(clicks, (std::vector<std::string>{"No"})) << "the dialog over the menu answers, not the menu";
  EXPECT_EQ(Selected(), "Yes") << "the selection moves within the dialog only";
  // Down leads from Yes to Sound. The toggle starts on, so one flip leaves it off.
  Tap("Down Return");
  EXPECT_FALSE(media.Get<Toggle>("Dialog/Sound").isOn()) << "Enter flips a selected toggle";
  media.Find("Dialog/No").SetActive(false);
  clicks.clear();
  Tap("Escape");
  EXPECT_TRUE(clicks.empty()) << "a dialog without a cancel button ignores Escape";
}

TEST_F(MenuNavigationTest, ACanvasWithoutNavigationKeepsItsArrowsButAnswersEscape) {
  // Turning navigation off stops Return as well as the arrows, since nothing can become selected;
  // the cancel button needs no selection.
  media.Get<Canvas>("Menu").navigation = false;
  Tap("Right Right Return");
  EXPECT_EQ(Selected(), "");
  EXPECT_TRUE(clicks.empty());
  Tap("Escape");
  EXPECT_EQ(clicks, (std::vector<std::string>{"Back"}));
}

TEST_F(MenuNavigationTest, AHeldDirectionRepeatsAfterAPause) {
  Key(Key::Left, true);
  std::vector<std::string> seen;
  std::vector<int> frames;
  for (int frame = 0; frame < 40; ++frame) {
    media.Step();
    // Records changes only, with the frame they came in. Once Back is reached further repeats find
    // nothing to the left, so the list stops growing.
    if (seen.empty() || seen.back() != Selected()) {
      seen.push_back(Selected());
      frames.push_back(frame);
    }
  }
  // Frames of 0.02 s: the first move at once, the next after 0.4 s, then every 0.15 s.
  EXPECT_EQ(seen, (std::vector<std::string>{"Middle", "Left", "Back"}));
  // 0.4 s is 20 frames. The next repeat is due at 0.55 s, or 27.5 frames, so it lands on frame 28.
  EXPECT_EQ(frames, (std::vector<int>{0, 20, 28}));
}

// A gamepad only: the D-pad and the stick move, A presses, B cancels; a script drives it in
// real time, so it works the same over a paused game.
TEST_F(MenuNavigationTest, AScriptedGamepadMovesPressesAndCancels) {
  media.world->time().SetTimeScale(0);
  // The D-pad picks Middle, then Right, and A clicks it. The stick moves back to Middle and
  // returns to rest before a repeat is due; A clicks Middle, and B clicks Back through the cancel
  // button.
  const char* script =
      "0.1 gamepad button dpad_right down\n0.12 gamepad button dpad_right up\n"
      "0.2 gamepad button dpad_right down\n0.22 gamepad button dpad_right up\n"
      "0.3 gamepad button a down\n0.32 gamepad button a up\n"
      "0.4 gamepad stick left -1 0\n0.42 gamepad stick left 0 0\n"
      "0.5 gamepad button a down\n0.52 gamepad button a up\n"
      "0.6 gamepad button b down\n0.62 gamepad button b up\n";
  media.world->AddSystem(std::make_unique<InputScriptPlayer>(*media.world, InputScript::Parse(script, "pad.txt")));
  // One second runs past the last line of the script, at 0.62 s.
  media.StepSeconds(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Right", "Middle", "Back"}));
}

}  // namespace
}  // namespace grombolt
