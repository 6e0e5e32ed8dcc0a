/*
 * Checks that a RealTimer counts unscaled time, fires once, and ends with its owner. The fixture
 * starts the timer on a component and notes the clock at the start and in the callback, so tests
 * compare the two. Frames last 0.02 s, which puts a wait of 0.1 s at about five frames.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/RealTimer.h"

namespace grombolt::test {
namespace {

class TimerOwner : public Component {};

class RealTimerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The base SetUp has to run first, as it makes the world used here.
    owner = &world->CreateObject("Owner").AddComponent<TimerOwner>();
    Frames(1);
  }
  void Start(float seconds) {
    timer.Start(*owner, seconds, [this] { firedAt = world->time().unscaledTimeAsDouble(); });
    startedAt = world->time().unscaledTimeAsDouble();
  }

  TimerOwner* owner = nullptr;
  RealTimer timer;
  double startedAt = 0;
  // The clock does not go below zero, so a negative value means that the callback has not run.
  double firedAt = -1;
};

TEST_F(RealTimerTest, ItFiresOnceAfterItsRealTimeEvenWhileTheGameIsPaused) {
  world->time().SetTimeScale(0);
  Start(0.1f);
  Frames(4);
  EXPECT_LT(firedAt, 0);
  EXPECT_TRUE(timer.running());
  Frames(2);
  // Rounding may move the fifth frame just short of 0.1 s, so firing up to one frame late is
  // accepted.
  EXPECT_NEAR(firedAt - startedAt, 0.1, 0.02 + 1e-9);
  EXPECT_FALSE(timer.running());
  double fired = firedAt;
  Frames(10);
  EXPECT_EQ(firedAt, fired) << "once";
}

TEST_F(RealTimerTest, StartingAgainOrStoppingDropsWhatWasPending) {
  Start(0.1f);
  Frames(3);
  Start(0.1f);
  Frames(3);
  // By now 0.12 s have passed since the first start but only 0.06 s since the second, so a
  // callback here could only be the dropped one.
  EXPECT_LT(firedAt, 0) << "the first start was dropped";
  Frames(3);
  EXPECT_NEAR(firedAt - startedAt, 0.1, 0.02 + 1e-9);
  firedAt = -1;
  Start(0.1f);
  timer.Stop();
  Frames(10);
  EXPECT_LT(firedAt, 0);
}

// Either ending clears the running state as well, and activating the object again does not bring
// the old wait back.
TEST_F(RealTimerTest, ItEndsWithItsOwnerOrTheOwnersActivity) {
  Start(0.1f);
  owner->object().SetActive(false);
  Frames(10);
  EXPECT_LT(firedAt, 0);
  EXPECT_FALSE(timer.running());
  owner->object().SetActive(true);
  Start(0.1f);
  world->Destroy(owner->object());
  Frames(10);
  EXPECT_LT(firedAt, 0);
  EXPECT_FALSE(timer.running());
}

}  // namespace
}  // namespace grombolt::test
