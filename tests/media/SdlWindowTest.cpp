/*
 * Tests the engine's SDL window from the outside: each test puts events on SDL's queue or moves a
 * virtual controller, steps the World, and then reads what came of it in Input, Screen, the World
 * or a recording component. Nothing pushed has an effect until Frames steps the world, so pushing
 * and stepping alternate. SetUp opens the window and runs a few frames first, so that events from
 * its opening do not mix with those of the test.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "TestWindowOptions.h"
#include "engine/World.h"
#include "media/Media.h"
#include "media/input/Input.h"
#include "media/render/Screen.h"
#include "media/sdl/SdlWindow.h"

namespace grombolt {
namespace {

// Keeps the calls in order instead of the last state, so that a repeated pause shows up as an
// extra entry.
class PauseRecorder : public Component {
 public:
  void ApplicationPaused(bool paused) override { calls.push_back(paused); }
  std::vector<bool> calls;
};

// A real window in this process (run under a virtual display), fed made-up window-system events.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<World>(WorldSettings{});
    Media::Install(*world, TestWindowOptions(640, 360));
    // The skip leaves SetUp here with recorder still null; GoogleTest then does not run the test
    // body.
    if (!world->FindSystem<SdlWindow>()) GTEST_SKIP() << "no display to open a window on";
    recorder = &world->CreateObject("Recorder").AddComponent<PauseRecorder>();
    // Whatever the window system says about the new window has been handled.
    Frames(3);
    recorder->calls.clear();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world->Step(1.0 / 60);
  }
  static void PushWindowEvent(Uint8 what) {
    // The zeroed event leaves every field not set below at 0. SDL_PushEvent copies it into the
    // queue, so the local may go.
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
  }
  static void PushKey(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }

  std::unique_ptr<World> world;
  PauseRecorder* recorder = nullptr;
};

TEST_F(SdlWindowTest, LosingFocusOrMinimisingPausesEveryComponentOnceUntilItComesBack) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Frames(1);
  // Two reasons to pause came in one frame, but the whole list is compared, so a second true would
  // fail.
  EXPECT_EQ(recorder->calls, (std::vector<bool>{true}));
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frames(1);
  EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false}));
}

TEST_F(SdlWindowTest, EscapeAndTheBackKeyArriveAsEscapeAndClosingQuits) {
  for (SDL_Keycode back : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    PushKey(back, true);
    Frames(1);
    EXPECT_TRUE(Input::Of(*world).GetKeyDown(Key::Escape)) << SDL_GetKeyName(back);
    // Released before the next round, so that the second key's press is a new one and not a
    // continued Escape.
    PushKey(back, false);
    Frames(1);
  }
  // Has to be asked before SDL_QUIT is pushed below: it shows that Escape by itself does not quit.
  EXPECT_FALSE(world->quitRequested());
  PushKey(SDLK_KP_ENTER, true);
  Frames(1);
  EXPECT_TRUE(Input::Of(*world).GetKeyDown(Key::Return)) << "the keypad's Enter is Enter";
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Frames(1);
  EXPECT_TRUE(world->quitRequested());
}

TEST_F(SdlWindowTest, F11SwitchesFullscreenOnAndOff) {
  Screen& screen = Screen::Of(*world);
  for (bool wanted : {true, false}) {
    PushKey(SDLK_F11, true);
    PushKey(SDLK_F11, false);
    Frames(2);
    EXPECT_EQ(screen.fullscreen(), wanted);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    // SDL_WINDOW_FULLSCREEN_DESKTOP is made of two bits, one of them SDL_WINDOW_FULLSCREEN, so the
    // whole mask is compared; a test for non-zero would also accept the other fullscreen mode.
    EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP, wanted);
  }
  // The game may ask for it too, as a settings screen would.
  screen.SetFullscreen(true);
  Frames(1);
  EXPECT_NE(SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN, 0u);
}

TEST_F(SdlWindowTest, MouseAndFingerPositionsCountFromTheLowerLeft) {
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 100;
  // SDL counts y downwards from the top, so 60 here is expected as height - 60, which is 300 in a
  // window 360 high.
  press.button.y = 60;
  SDL_PushEvent(&press);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 2;
  // SDL gives finger positions as fractions of the window: 0.25 from the top becomes 0.75 of the
  // height from the bottom, 270 of 360.
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.25f;
  SDL_PushEvent(&finger);
  Frames(1);
  const Input& input = Input::Of(*world);
  const Screen& screen = Screen::Of(*world);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), (Vector2{100, static_cast<float>(screen.height() - 60)}));
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0)->fingerId, 2);
  EXPECT_FLOAT_EQ(input.GetTouch(0)->position.x, 0.25f * static_cast<float>(screen.width()));
  EXPECT_FLOAT_EQ(input.GetTouch(0)->position.y, 0.75f * static_cast<float>(screen.height()));
}

// A virtual controller stands in for a real one: SDL announces it, moves it and pulls it out as it
// would a pad on a cable.
TEST_F(SdlWindowTest, AControllerPluggedInWhileRunningDrivesUntilPulledOut) {
  int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(device);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  Frames(2);
  const Input& input = Input::Of(*world);
  EXPECT_TRUE(input.gamepad().connected());

  // Full right and full up make about (1, 1), of length 1.414; brought back to length 1, each part
  // is 0.7071. SDL's y axis grows downwards, so its minimum is up.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN);
  // 3000 of 32767 is about 0.09 of the way, little enough to be read as no movement.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, 3000);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
  Frames(2);
  Vector2 left = input.gamepad().leftStick();
  EXPECT_NEAR(left.x, 0.7071f, 1e-3f) << "held to the rim";
  EXPECT_NEAR(left.y, 0.7071f, 1e-3f) << "SDL's up is the game's up";
  EXPECT_EQ(input.gamepad().rightStick(), Vector2::zero()) << "inside the dead zone";
  EXPECT_TRUE(input.gamepad().triggerHeld());

  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  Frames(2);
  EXPECT_TRUE(input.GetGamepadButton(GamepadButton::B));
  EXPECT_TRUE(input.GetGamepadButton(GamepadButton::DpadLeft));
  EXPECT_FALSE(input.GetGamepadButton(GamepadButton::A));
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 0);
  Frames(2);
  EXPECT_FALSE(input.GetGamepadButton(GamepadButton::B));

  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(device);
  Frames(2);
  EXPECT_FALSE(input.gamepad().connected());
  // The stick was last held at the rim, so zero shows that its position is dropped with the
  // controller.
  EXPECT_EQ(input.gamepad().leftStick(), Vector2::zero());
}

}  // namespace
}  // namespace grombolt
