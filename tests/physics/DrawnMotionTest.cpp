#include <string>

#include "PhysicsTest.h"

// What is drawn of a body between physics steps: the fixed step is 0.02 s and frames come at the
// screen's rate, so most frames fall between steps.

namespace grombolt::test {
namespace {

constexpr Vector3 kVelocity{0, 0, 6};

// Turns the object it is on in its physics step, as a tank steers its hull.
class Steering : public Component {
 public:
  void PhysicsStep() override { transform().Rotate({0, degreesPerStep, 0}); }
  float degreesPerStep = 3;
};

// Puts its object `offset` further on in the physics step numbered `atStep`, as a teleport does.
class Jumper : public Component {
 public:
  void PhysicsStep() override {
    if (time().physicsStepCount() == atStep) transform().Translate(offset);
  }
  std::uint64_t atStep = 0;
  Vector3 offset;
};

class DrawnMotionTest : public PhysicsTest {
 protected:
  Rigidbody& Mover(Vector3 at = {}) {
    Rigidbody& body = Ball("Mover", at, 0.3f);
    body.SetVelocity(kVelocity);
    return body;
  }
  void Frame(double seconds) { world->Step(seconds); }
};

struct FrameRate {
  int hertz;
  int frames;
};

void PrintTo(const FrameRate& c, std::ostream* out) { *out << c.hertz << " Hz for " << c.frames << " frames"; }

class DrawnMotionAtFrameRateTest : public DrawnMotionTest, public ::testing::WithParamInterface<FrameRate> {};

TEST_P(DrawnMotionAtFrameRateTest, TheDrawnPositionAdvancesBySpeedTimesFrameTimeEveryFrame) {
  Rigidbody& body = Mover();
  double frame = 1.0 / GetParam().hertz;
  float expected = kVelocity.z * static_cast<float>(frame);
  // What is drawn runs a step behind: a body starts to move on screen a step after it starts.
  for (int i = 0; i * frame < 0.04; ++i) Frame(frame);
  Vector3 drawn = body.transform().DrawnPosition();
  Vector3 stepped = body.transform().position();
  int drawnStill = 0;
  int steppedStill = 0;
  for (int i = 0; i < GetParam().frames; ++i) {
    Frame(frame);
    Vector3 nextDrawn = body.transform().DrawnPosition();
    Vector3 nextStepped = body.transform().position();
    EXPECT_NEAR(nextDrawn.z - drawn.z, expected, 1e-4f) << "frame " << i;
    EXPECT_NEAR(nextDrawn.x, 0, 1e-6f);
    // The game's logic still sees where the last step left the body.
    EXPECT_NEAR(nextStepped.z, kVelocity.z * 0.02f * static_cast<float>(world->time().physicsStepCount()), 1e-4f);
    drawnStill += nextDrawn == drawn;
    steppedStill += nextStepped == stepped;
    drawn = nextDrawn;
    stepped = nextStepped;
  }
  EXPECT_EQ(drawnStill, 0);
  RecordProperty("drawnStill", drawnStill);
  RecordProperty("steppedStill", steppedStill);
}

INSTANTIATE_TEST_SUITE_P(Screens, DrawnMotionAtFrameRateTest,
                         ::testing::Values(FrameRate{60, 60}, FrameRate{144, 158}, FrameRate{50, 50}),
                         [](const auto& c) { return std::to_string(c.param.hertz) + "Hz"; });

TEST_F(DrawnMotionTest, WhatRidesOnABodyFollowsTheDrawnBody) {
  Rigidbody& body = Mover();
  body.object().AddComponent<Steering>();
  Object& rider = world->CreateObject("Turret", &body.transform());
  rider.transform().SetLocalPosition({0, 0.5f, 1.5f});
  rider.transform().SetLocalEulerAngles({0, 30, 0});
  Object& crew = world->CreateObject("Crew", &rider.transform());
  crew.transform().SetLocalPosition({0.4f, 0.2f, 0});
  const double frame = 1.0 / 144;
  for (int i = 0; i * frame < 0.04; ++i) Frame(frame);
  float previousHeading = body.transform().DrawnRotation().eulerAngles().y;
  for (int i = 0; i < 60; ++i) {
    Frame(frame);
    const Transform& hull = body.transform();
    Vector3 expected = hull.DrawnPosition() +
                       hull.DrawnRotation() * (Vector3{0, 0.5f, 1.5f} + Quaternion::Euler(0, 30, 0) * Vector3{0.4f, 0.2f, 0});
    Vector3 drawn = crew.transform().DrawnPosition();
    EXPECT_NEAR(Vector3::Distance(drawn, expected), 0, 1e-4f) << "frame " << i;
    EXPECT_NEAR(Quaternion::Angle(rider.transform().DrawnRotation(), hull.DrawnRotation() * Quaternion::Euler(0, 30, 0)), 0, 0.05f);
    // The hull turns 3 degrees a step, 150 a second: drawn, it turns a little every frame.
    float heading = hull.DrawnRotation().eulerAngles().y;
    EXPECT_NEAR(heading - previousHeading, 150 * frame, 0.05f) << "frame " << i;
    previousHeading = heading;
  }
}

struct Placing {
  const char* name;
  // Puts the mover 40 units further on (or a new one there); answers what to watch.
  Transform& (*place)(World& world, Rigidbody& mover);
};

void PrintTo(const Placing& c, std::ostream* out) { *out << c.name; }

class PlacingTest : public DrawnMotionTest, public ::testing::WithParamInterface<Placing> {};

TEST_P(PlacingTest, APlacementFromOutsidePhysicsIsDrawnWhereItIsAndDoesNotSmear) {
  Rigidbody& mover = Mover();
  const double frame = 1.0 / 144;
  for (int i = 0; i < 10; ++i) Frame(frame);
  float farther = mover.transform().position().z + 40;
  Transform& watched = GetParam().place(*world, mover);
  int drawnThere = 0;
  for (int i = 0; i < 40; ++i) {
    Frame(frame);
    float stepped = watched.position().z;
    if (stepped < farther) continue;  // placed in a physics step still to come
    float drawn = watched.DrawnPosition().z;
    EXPECT_GE(drawn, farther - 1e-4f) << "frame " << i;
    EXPECT_LE(drawn, stepped + 1e-4f) << "frame " << i;
    ++drawnThere;
  }
  EXPECT_GT(drawnThere, 30);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PlacingTest,
    ::testing::Values(
        Placing{"BetweenFrames",
                [](World&, Rigidbody& mover) -> Transform& {
                  mover.transform().Translate({0, 0, 40});
                  return mover.transform();
                }},
        Placing{"InAPhysicsStep",
                [](World& world, Rigidbody& mover) -> Transform& {
                  auto& jumper = mover.object().AddComponent<Jumper>();
                  jumper.offset = {0, 0, 40};
                  jumper.atStep = world.time().physicsStepCount() + 1;
                  return mover.transform();
                }},
        Placing{"AsANewBody",
                [](World& world, Rigidbody& mover) -> Transform& {
                  Object& made = world.CreateObject("Made");
                  made.transform().SetPosition(mover.transform().position() + Vector3{0, 0, 40});
                  made.AddComponent<SphereCollider>().radius = 0.3f;
                  auto& body = made.AddComponent<Rigidbody>();
                  body.useGravity = false;
                  body.SetVelocity(kVelocity);
                  world.Destroy(mover.object());
                  return made.transform();
                }}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace grombolt::test
