/*
 * Drives the media systems without a window: camera projection, the choice of main camera,
 * keyboard and gamepad input, and the text scripts that replay input. Events go into Input with
 * Queue and take effect in the next World::Step, so the tests queue, step and then read the state
 * of that frame. Scripts are first parsed into timed steps; an InputScriptPlayer added to the
 * world as a system then feeds them to the same Input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"
#include "media/Media.h"
#include "media/MediaComponents.h"
#include "media/input/Input.h"
#include "media/input/InputScript.h"
#include "media/input/InputScriptPlayer.h"
#include "media/render/Camera.h"
#include "media/render/Screen.h"
#include "engine/ComponentRegistry.h"

namespace grombolt {
namespace {

// A headless world with the media systems, a camera placed as the battle's and the given screen.
class HeadlessMedia : public ::testing::Test {
 protected:
  // Can be called again within a test: the new world replaces the old one, which takes its camera
  // with it, so camera is pointed at the new one and references into the old world must not be
  // kept. The component kinds are registered before any object is made, and the closing Step gives
  // the systems one frame before a test looks at them.
  void Make(int width, int height) {
    world = std::make_unique<World>(WorldSettings{});
    RegisterMediaComponents(world->registry());
    MediaOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    Media::Install(*world, options);
    Object& object = world->CreateObject("Camera");
    object.transform().SetPosition({22.8f, 50.8f, 3});
    object.transform().SetEulerAngles({60, -90, 0});
    camera = &object.AddComponent<Camera>();
    camera->fieldOfView = 26;
    world->Step(0.02);
  }

  std::unique_ptr<World> world;
  Camera* camera = nullptr;
};

// Goes from a ground point to the screen and back for three screen shapes, so a mistake in the
// aspect ratio would show as a point that returns elsewhere.
TEST_F(HeadlessMedia, WorldToScreenAndScreenToRayAgreeOnTheGround) {
  for (auto [width, height] : {std::pair{1920, 1080}, {1280, 720}, {2400, 1080}}) {
    Make(width, height);
    EXPECT_EQ(camera->pixelWidth(), width);
    for (Vector3 point : {Vector3{0, 0, 3}, Vector3{-5, 0, 12}, Vector3{4, 0, -9}}) {
      Vector3 screen = camera->WorldToScreenPoint(point);
      Ray ray = camera->ScreenPointToRay(screen);
      // Solves origin.y + along * direction.y = 0 for the ground plane. A ray from the camera's
      // height of 50.8 pointing 60 degrees down has a direction.y of about -0.866, which gives an
      // along of about 58.7.
      float along = -ray.origin.y / ray.direction.y;
      Vector3 back = ray.GetPoint(along);
      EXPECT_NEAR(back.x, point.x, 1e-3) << width << "x" << height;
      EXPECT_NEAR(back.z, point.z, 1e-3) << width << "x" << height;
      // A positive depth means the point is in front of the camera; one behind it could project to
      // a plausible x and y too.
      EXPECT_GT(screen.z, 0);
    }
  }
}

TEST_F(HeadlessMedia, BattleCameraShowsWorldMinusXUpAndPlusZRight) {
  Make(1920, 1080);
  // The camera also stands at z = 3, so this point and the one moved along x lie on the screen's
  // vertical middle line, and their x must agree.
  Vector3 centre = camera->WorldToScreenPoint({0, 0, 3});
  Vector3 towardsMinusX = camera->WorldToScreenPoint({-2, 0, 3});
  Vector3 towardsPlusZ = camera->WorldToScreenPoint({0, 0, 5});
  EXPECT_GT(towardsMinusX.y, centre.y + 1);
  EXPECT_NEAR(towardsMinusX.x, centre.x, 1e-2);
  EXPECT_GT(towardsPlusZ.x, centre.x + 1);
  // Viewport coordinates are fractions of the screen: 960 / 1920 = 0.5 and 270 / 1080 = 0.25.
  Vector3 viewport = camera->ScreenToViewportPoint({960, 270, 0});
  EXPECT_FLOAT_EQ(viewport.x, 0.5f);
  EXPECT_FLOAT_EQ(viewport.y, 0.25f);
}

TEST_F(HeadlessMedia, ADisabledCameraHandsTheMainRoleToTheNextOne) {
  Make(1920, 1080);
  EXPECT_EQ(Camera::main(*world), camera);
  Camera& level = world->CreateObject("LevelCamera").AddComponent<Camera>();
  // The two ways to drop out are tried in turn: disabling the component, then deactivating the
  // object that holds it. With neither camera left, main gives null.
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::main(*world), &level);
  level.object().SetActive(false);
  EXPECT_EQ(Camera::main(*world), nullptr);
}

TEST_F(HeadlessMedia, InjectedKeysDriveTheAxesAndFrameEdges) {
  Make(1920, 1080);
  Input& input = Input::Of(*world);
  // A letter key drives one axis and an arrow key the other, so both sets of bindings are covered.
  // The axes jump straight to 1 within a frame, with no easing.
  input.Queue({InputEvent::Type::KeyDown, Key::D, 0, 0, {}});
  input.Queue({InputEvent::Type::KeyDown, Key::Up, 0, 0, {}});
  world->Step(0.02);
  EXPECT_EQ(input.GetAxis("Horizontal"), 1);
  EXPECT_EQ(input.GetAxis("Vertical"), 1);
  EXPECT_TRUE(input.GetKeyDown(Key::D));
  world->Step(0.02);
  EXPECT_FALSE(input.GetKeyDown(Key::D));
  EXPECT_TRUE(input.GetKey(Key::D));
  // Release and press arrive in the same frame; the axis must end at -1, not at 0 from a D that
  // still counts as held.
  input.Queue({InputEvent::Type::KeyUp, Key::D, 0, 0, {}});
  input.Queue({InputEvent::Type::KeyDown, Key::A, 0, 0, {}});
  world->Step(0.02);
  EXPECT_TRUE(input.GetKeyUp(Key::D));
  EXPECT_EQ(input.GetAxis("Horizontal"), -1);
}

TEST(InputScriptTest, BadLinesNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"0.5 key down Nope", "s.txt:1: unknown key \"Nope\""},
      {"0.5 key down W\n0.2 key up W", "s.txt:2: the time goes back"},
      {"x key down W", "s.txt:1: expected a time in seconds"},
      {"1 touch down 1 20", "s.txt:1: expected a y position"},
      {"1 touch down -1 20 30", "s.txt:1: a finger id is a whole number from 0 to"},
      {"1 touch down 1.5 20 30", "s.txt:1: a finger id is a whole number from 0 to"},
      {"1 jump", "s.txt:1: unknown event \"jump\""},
      {"1 click 3 4 5", "s.txt:1: unexpected \"5\""},
      {"1 gamepad wiggle", "s.txt:1: expected stick, trigger, button, added or removed"},
      {"1 gamepad button z down", "s.txt:1: unknown gamepad button \"z\""},
      {"1 gamepad button a sideways", "s.txt:1: expected down or up after the button"},
      {"1 gamepad button", "s.txt:1: expected a button name"},
      {"1 gamepad stick middle 0 1", "s.txt:1: expected left or right after stick"},
      {"1 gamepad stick left 0", "s.txt:1: expected a y position"},
      {"1 gamepad trigger right", "s.txt:1: expected a trigger value"},
      {"1 gamepad removed now", "s.txt:1: unexpected \"now\""},
      {"1 touch down 1e10 20 30", "s.txt:1: a finger id is a whole number from 0 to"},
      {"1 touch down inf 20 30", "s.txt:1: expected a finger id, got \"inf\""},
      {"1 touch down 1 nan 30", "s.txt:1: expected an x position, got \"nan\""},
      {"1 touch down 1 20 -inf", "s.txt:1: expected a y position, got \"-inf\""},
      {"nan key down W", "s.txt:1: expected a time in seconds, got \"nan\""},
      {"inf key down W", "s.txt:1: expected a time in seconds, got \"inf\""},
      {"1 screenshot", "s.txt:1: expected a PNG file to write"},
      {"1 screenshot a.png b.png", "s.txt:1: unexpected \"b.png\""},
  };
  // The expected text is searched for within the message, so a case may give just its beginning.
  // Note the split between 1e10, which is read as a number but is too large for a finger id, and
  // inf or nan, which are refused as numbers.
  for (const Case& c : cases) {
    try {
      InputScript::Parse(c.text, "s.txt");
      ADD_FAILURE() << c.text;
    } catch (const InputScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
  InputScript good =
      InputScript::Parse("# a comment\n0.1 click 10 20\n0.2 press Canvas/Play\n0.3 screenshot /tmp/menu.png\n", "s.txt");
  // Four lines give five steps: the last two come from press and screenshot, so the comment and
  // the click together fill steps 0 to 2. The count is asserted because the checks below index
  // into the list.
  ASSERT_EQ(good.steps.size(), 5u);
  EXPECT_EQ(good.steps[3].pressPath, "Canvas/Play");
  EXPECT_EQ(good.steps[4].screenshotFile, "/tmp/menu.png");
}

// An event carries one axis, so the stick line becomes two steps, x before y, and three lines give
// four steps. The removal leaves axis and value at their defaults, LeftX and 0.
TEST(InputScriptTest, GamepadLinesMoveSticksAndTriggersAndPlugThePadInAndOut) {
  InputScript script = InputScript::Parse("0.1 gamepad stick right 0.5 -1\n0.2 gamepad trigger left 0.8\n0.3 gamepad removed\n", "s.txt");
  struct Expected {
    InputEvent::Type type;
    GamepadAxis axis;
    float value;
  } expected[] = {{InputEvent::Type::GamepadMove, GamepadAxis::RightX, 0.5f},
                  {InputEvent::Type::GamepadMove, GamepadAxis::RightY, -1},
                  {InputEvent::Type::GamepadMove, GamepadAxis::LeftTrigger, 0.8f},
                  {InputEvent::Type::GamepadRemoved, GamepadAxis::LeftX, 0}};
  ASSERT_EQ(script.steps.size(), std::size(expected));
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    EXPECT_EQ(script.steps[i].event.type, expected[i].type) << i;
    EXPECT_EQ(script.steps[i].event.axis, expected[i].axis) << i;
    EXPECT_FLOAT_EQ(script.steps[i].event.value, expected[i].value) << i;
  }
}

TEST_F(HeadlessMedia, TheGamepadReadIsTheOneLastHandledUntilItIsPulledOut) {
  Make(1920, 1080);
  Input& input = Input::Of(*world);
  auto pad = [&input](InputEvent::Type type, int id, GamepadAxis axis = GamepadAxis::LeftX, float value = 0) {
    InputEvent event;
    event.type = type;
    event.gamepad = id;
    event.axis = axis;
    event.value = value;
    input.Queue(event);
  };
  // Pad 3 moves far enough to be the one read, while pad 7 only drifts by -0.1. The expected 0.875
  // is what a dead zone of 0.2 gives when the rest is stretched to the full range: (0.9 - 0.2) /
  // 0.8. A pull on pad 7's trigger then takes over, and its own drift reads as 0.
  EXPECT_FALSE(input.gamepad().connected());
  pad(InputEvent::Type::GamepadAdded, 3);
  pad(InputEvent::Type::GamepadAdded, 7);
  pad(InputEvent::Type::GamepadMove, 3, GamepadAxis::LeftX, 0.9f);
  pad(InputEvent::Type::GamepadMove, 7, GamepadAxis::LeftX, -0.1f);
  world->Step(0.02);
  EXPECT_NEAR(input.gamepad().leftStick().x, 0.875f, 1e-5f) << "drift on another pad takes nothing over";
  pad(InputEvent::Type::GamepadMove, 7, GamepadAxis::RightTrigger, 1);
  world->Step(0.02);
  EXPECT_TRUE(input.gamepad().triggerHeld());
  EXPECT_NEAR(input.gamepad().leftStick().x, 0, 1e-5f);
  pad(InputEvent::Type::GamepadRemoved, 7);
  world->Step(0.02);
  EXPECT_TRUE(input.gamepad().connected());
  EXPECT_NEAR(input.gamepad().leftStick().x, 0.875f, 1e-5f) << "the other pad, as it was left";
}

// A paused game (time scale 0) still has menus to drive, so a script counts real time.
TEST_F(HeadlessMedia, AScriptPressesGamepadButtonsOnTimeWhileTheGameIsPaused) {
  Make(1920, 1080);
  world->time().SetTimeScale(0);
  world->AddSystem(std::make_unique<InputScriptPlayer>(
      *world, InputScript::Parse("0.1 gamepad button a down\n0.2 gamepad button a up\n", "s.txt")));
  Input& input = Input::Of(*world);
  std::vector<std::string> seen;
  // Fifteen frames of 0.02 s cover 0.3 s, past the release at 0.2. The frame of the press adds
  // both "down" and "held", so the order of these checks matters. The button is held from 0.1 to
  // 0.2 s, which makes five "held" entries, and the frame of the release adds just "up".
  for (int frame = 0; frame < 15; ++frame) {
    world->Step(0.02);
    if (input.GetGamepadButtonDown(GamepadButton::A)) seen.push_back("down");
    if (input.GetGamepadButton(GamepadButton::A)) seen.push_back("held");
    if (input.GetGamepadButtonUp(GamepadButton::A)) seen.push_back("up");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "held", "held", "held", "held", "held", "up"}));
  EXPECT_FALSE(input.GetGamepadButton(GamepadButton::B));
  EXPECT_TRUE(input.gamepad().connected()) << "a scripted button plugs its pad in";
}

}  // namespace
}  // namespace grombolt
