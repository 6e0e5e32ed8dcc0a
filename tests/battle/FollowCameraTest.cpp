/*
 * Checks how a camera that trails a tank frames the arena, eases toward its wanted place and
 * behaves once the tank is destroyed. The fixture reads a tank and a camera from JSON into a small
 * battle world; the tests then step that world and compare the camera's place with worked-out
 * numbers. One step has to run before anything is measured, since the field of view is set during
 * it and the later moves are judged from where it leaves the camera.
 */
#include <gtest/gtest.h>

#include <string>

#include "BattleWorld.h"
#include "game/battle/FollowCamera.h"
#include "media/render/Camera.h"
#include "platform/physics.h"

namespace grombolt {
namespace {

// The expected angle goes down in inverse proportion to width over height: 26 at 1920x1080 becomes
// 26 * 1920 / 2400 = 20.8 at 2400x1080.
struct ScreenShape {
  int width;
  int height;
  float fieldOfView;
};

void PrintTo(const ScreenShape& c, std::ostream* out) { *out << c.width << "x" << c.height; }

class FieldOfViewTest : public ::testing::TestWithParam<ScreenShape> {};

TEST_P(FieldOfViewTest, EveryScreenShowsTheSameWidthOfArena) {
  EXPECT_NEAR(FollowCamera::FieldOfViewFor(GetParam().width, GetParam().height), GetParam().fieldOfView, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, FieldOfViewTest,
                         ::testing::Values(ScreenShape{1920, 1080, 26}, ScreenShape{2400, 1080, 20.8f},
                                           ScreenShape{1280, 1024, 36.98f}),
                         [](const auto& c) {
                           return std::to_string(c.param.width) + "x" + std::to_string(c.param.height);
                         });

class FollowCameraTest : public ::testing::Test {
 protected:
  // Loads the objects without stepping, so each test runs the first step itself. The limits of 10
  // are the arena edges that the expected places below are counted from.
  void Make(Vector3 target, Vector3 cameraAt) {
    battle.Read(R"([{"name": "Tank", "position": [)" + Numbers(target) + R"(]},
      {"name": "Camera", "position": [)" + Numbers(cameraAt) + R"(], "rotation": [65.8, -90, 0], "components": [
        {"kind": "Camera"},
        {"kind": "FollowCamera", "target": {"object": "Tank"}, "bLeft": -10, "bRight": 10, "bTop": 10, "bBottom": -10}]}])");
  }
  static std::string Numbers(Vector3 v) {
    return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
  }
  FollowCamera& follow() { return battle.Get<FollowCamera>("Camera"); }
  Vector3 cameraAt() { return battle.Find("Camera").transform().position(); }

  BattleWorld battle;
};

TEST_F(FollowCameraTest, TheStartSetsTheFieldOfViewFromTheScreen) {
  Make({0, 0, 0}, {15, 50.8f, 0});
  battle.Step();
  EXPECT_NEAR(Camera::main(*battle.world)->fieldOfView, 26, 0.01f);
}

TEST_F(FollowCameraTest, TheWantedPlaceStopsFiveUnitsPastTheArenasEdges) {
  Make({0, 0, 0}, {15, 50.8f, 0});
  battle.Step();
  EXPECT_NEAR(Vector3::Distance(follow().needCamera(), {15, 50.8f, 0}), 0, 1e-4f);
  // The wanted place is the tank's x plus 22.8 and the tank's z, each held within 10 + 5 = 15.
  // Here x is -30 + 22.8 = -7.2, inside the limit, while z is cut from 30 to 15. With the tank at
  // the origin, 22.8 is cut to 15, which is where the camera starts.
  battle.Find("Tank").transform().SetPosition({-30, 0, 30});
  battle.Step();
  EXPECT_NEAR(Vector3::Distance(follow().needCamera(), {-7.2f, 50.8f, 15}), 0, 1e-4f);
}

struct Ease {
  float frameTime;
  float share;  // of the gap closed in one frame
};

void PrintTo(const Ease& c, std::ostream* out) { *out << c.frameTime * 1000 << " ms frames"; }

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class CameraEaseTest : public FollowCameraTest, public ::testing::WithParamInterface<Ease> {};

TEST_P(CameraEaseTest, TheCameraClosesATenthOfTheGapPerFiftiethOfASecond) {
  Make({0, 0, 0}, {15, 50.8f, 0});
  battle.Step();
  Vector3 before = cameraAt();
  battle.Find("Tank").transform().SetPosition({-12, 0, 3});
  battle.world->Step(GetParam().frameTime);
  // From (15, 0) to (10.8, 3) in x and z the gap is -4.2 and 3, so a 20 ms frame must move the
  // camera by -0.42 and 0.3. Height has no gap and is left out, as dividing by it would be
  // dividing by zero.
  Vector3 wanted{10.8f, 50.8f, 3};
  Vector3 moved = cameraAt() - before;
  EXPECT_NEAR(moved.x / (wanted.x - before.x), GetParam().share, 1e-3f);
  EXPECT_NEAR(moved.z / (wanted.z - before.z), GetParam().share, 1e-3f);
}

// The share is five times the frame time and is not capped: a 0.25 s frame gives 1.25, a quarter
// of the gap past the wanted place.
INSTANTIATE_TEST_SUITE_P(FrameTimes, CameraEaseTest,
                         ::testing::Values(Ease{0.02f, 0.1f}, Ease{0.04f, 0.2f}, Ease{0.25f, 1.25f}),
                         [](const auto& c) { return std::to_string(static_cast<int>(c.param.frameTime * 1000)) + "ms"; });

class SteadyFollowTest : public FollowCameraTest, public ::testing::WithParamInterface<int> {};

// Physics steps at 50 Hz and most frames fall between two steps: a tank driving at a constant speed
// must not shake against the easing camera.
TEST_P(SteadyFollowTest, ATankAtConstantSpeedStandsStillOnScreen) {
  // Limits of 1000 keep the clamp out of play, because at 6 units a second the tank covers about
  // 24 units during the test.
  battle.Read(R"([{"name": "Tank", "components": [{"kind": "SphereCollider"}, {"kind": "Rigidbody", "useGravity": false}]},
    {"name": "Camera", "position": [22.8, 50.8, 0], "rotation": [65.8, -90, 0], "components": [
      {"kind": "Camera"},
      {"kind": "FollowCamera", "target": {"object": "Tank"}, "bLeft": -1000, "bRight": 1000, "bTop": 1000, "bBottom": -1000}]}])");
  battle.Step();
  battle.Get<Rigidbody>("Tank").SetVelocity({0, 0, 6});
  double frame = 1.0 / GetParam();
  const Transform& tank = battle.Find("Tank").transform();
  // The camera settles to a steady distance behind the tank.
  for (int i = 0; i < 3 * GetParam(); ++i) battle.world->Step(frame);
  // The drawn place is compared because the physics place jumps 6 * 0.02 = 0.12 units at each
  // physics step, far more than the tolerance of 0.001.
  Vector3 settled = cameraAt() - tank.DrawnPosition();
  for (int i = 0; i < GetParam(); ++i) {
    battle.world->Step(frame);
    EXPECT_NEAR(Vector3::Distance(cameraAt() - tank.DrawnPosition(), settled), 0, 1e-3f) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SteadyFollowTest, ::testing::Values(60, 144),
                         [](const auto& c) { return std::to_string(c.param) + "Hz"; });

TEST_F(FollowCameraTest, TheCameraStaysWhenItsTargetIsGone) {
  Make({0, 0, 0}, {15, 50.8f, 0});
  battle.Step();
  battle.world->Destroy(battle.Find("Tank"));
  battle.Step(2);
  // Taken two steps after the tank is destroyed; from here on the place must stay exactly equal,
  // not just close.
  Vector3 at = cameraAt();
  battle.Step(5);
  EXPECT_EQ(cameraAt(), at);
}

}  // namespace
}  // namespace grombolt
