/*
 * Checks the engine's clock, its scheduler of named delayed calls, the order in which systems are
 * stepped, and the queue that carries calls from worker threads to the main one. The clock cases
 * drive a bare Time by hand, while the scheduler cases run a whole world, whose game time moves
 * with Frames and Step. The MainThread cases first drain a queue directly and then let a world's
 * Step do it.
 */
#include "EngineTest.h"

namespace grombolt::test {
namespace {

struct StepCase {
  const char* name;
  std::vector<double> deltas;
  float timeScale;
  std::uint64_t expectedSteps;
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class FixedStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepTest, AccumulatorTakesTheStepsDue) {
  const StepCase& c = GetParam();
  Time time;
  time.SetTimeScale(c.timeScale);
  // Each step taken is ended before the next is asked for. What is left below one step stays in
  // the clock for the next delta, so the deltas of a case add up.
  for (double delta : c.deltas) {
    time.BeginFrame(delta);
    while (time.TakePhysicsStep()) time.EndPhysicsStep();
  }
  EXPECT_EQ(time.physicsStepCount(), c.expectedSteps);
}

// With a step of 0.02 s, 0.05 s gives two steps and keeps 0.01 s, which another 0.01 s completes
// to a third. The uneven frames add up to 0.100 s, so rounding must not lose the fifth step. A
// third of a second holds 16 whole steps; getting 16 at tenfold speed too means the cap bounds the
// scaled time, not just the real delta.
INSTANTIATE_TEST_SUITE_P(
    IrregularFrames, FixedStepTest,
    ::testing::Values(StepCase{"two_half_steps_make_one", {0.01, 0.01}, 1, 1},
                      StepCase{"one_long_frame_takes_two_and_keeps_the_rest", {0.05}, 1, 2},
                      StepCase{"the_rest_carries_over", {0.05, 0.01}, 1, 3},
                      StepCase{"uneven_frames", {0.016, 0.033, 0.007, 0.025, 0.019}, 1, 5},
                      StepCase{"exact_frames_never_slip", {0.02, 0.02, 0.02, 0.02, 0.02}, 1, 5},
                      StepCase{"a_stall_is_capped_to_a_third_of_a_second", {2.0}, 1, 16},
                      StepCase{"a_stall_at_ten_times_speed_is_capped_as_well", {1.0}, 10, 16},
                      StepCase{"half_speed_halves_the_steps", {0.04, 0.04}, 0.5f, 2},
                      StepCase{"time_scale_zero_stops_physics", {0.1, 0.1}, 0, 0}),
    CaseName{});

// The second frame runs at scale 0, so game time stays at 0.1 while real time reaches 0.2. A
// negative scale is held at 0, so time cannot run backwards.
TEST(TimeTest, GameTimeFollowsTheScaleAndRealTimeDoesNot) {
  Time time;
  time.BeginFrame(0.1);
  time.SetTimeScale(0);
  time.BeginFrame(0.1);
  EXPECT_FLOAT_EQ(time.time(), 0.1f);
  EXPECT_FLOAT_EQ(time.unscaledTime(), 0.2f);
  EXPECT_FLOAT_EQ(time.deltaTime(), 0);
  time.SetTimeScale(-3);
  EXPECT_EQ(time.timeScale(), 0);
}

// Within the first step of a 0.05 s frame the clock reads 0.02 for both delta and time; ending the
// step brings the frame's own delta back.
TEST(TimeTest, InsidePhysicsStepTheFixedStepIsTheDelta) {
  Time time;
  time.BeginFrame(0.05);
  ASSERT_TRUE(time.TakePhysicsStep());
  EXPECT_FLOAT_EQ(time.deltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(time.time(), 0.02f);
  time.EndPhysicsStep();
  EXPECT_FLOAT_EQ(time.deltaTime(), 0.05f);
}

class SchedulerTest : public EngineTest {
 protected:
  // Made on first use, so a test that never asks for it has no extra object in its world.
  Gadget& owner() {
    if (!owner_) owner_ = &world->CreateObject("Owner").AddComponent<Gadget>();
    return *owner_;
  }
  Gadget* owner_ = nullptr;
};

TEST_F(SchedulerTest, CallRunsOnceWhenItsGameTimeHasCome) {
  // A power of two is exact in binary, so 96 frames add up to exactly 1.5 s and the call's frame
  // does not hang on rounding.
  constexpr double kExactFrame = 1.0 / 64;
  int calls = 0;
  owner().Schedule("EndShowWin", 1.5f, [&] { ++calls; });
  Frames(95, kExactFrame);  // 1.484 s
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(owner().IsScheduled("EndShowWin"));
  Frames(1, kExactFrame);
  EXPECT_EQ(calls, 1);
  Frames(100);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(owner().IsScheduled("EndShowWin"));
}

// Two calls may share a name, and cancelling by that name drops both.
TEST_F(SchedulerTest, CancelByNameLeavesTheOthers) {
  std::vector<std::string> ran;
  owner().Schedule("Win", 0.1f, [&] { ran.push_back("Win"); });
  owner().Schedule("Win", 0.2f, [&] { ran.push_back("Win2"); });
  owner().Schedule("Lose", 0.1f, [&] { ran.push_back("Lose"); });
  owner().CancelScheduled("Win");
  Frames(20);
  EXPECT_EQ(ran, std::vector<std::string>{"Lose"});
  owner().Schedule("A", 0.1f, [&] { ran.push_back("A"); });
  owner().CancelAllScheduled();
  Frames(20);
  EXPECT_EQ(ran.size(), 1u);
}

// Delays are counted in game time: a hundred frames at scale 0 bring the call no closer.
TEST_F(SchedulerTest, NothingRunsWhileTimeScaleIsZero) {
  int calls = 0;
  owner().Schedule("Later", 0.05f, [&] { ++calls; });
  world->time().SetTimeScale(0);
  Frames(100);
  EXPECT_EQ(calls, 0);
  world->time().SetTimeScale(1);
  Frames(5);
  EXPECT_EQ(calls, 1);
}

// The calls are scheduled in the reverse of their due order. The final count of zero covers both
// the calls that ran and the one dropped with its object.
TEST_F(SchedulerTest, CallsInDueOrderAndDroppedWithTheirComponent) {
  std::vector<int> order;
  owner().Schedule("Second", 0.3f, [&] { order.push_back(2); });
  owner().Schedule("First", 0.1f, [&] { order.push_back(1); });
  Gadget& doomed = world->CreateObject("Doomed").AddComponent<Gadget>();
  doomed.Schedule("Never", 0.1f, [&] { order.push_back(99); });
  world->Destroy(doomed.object());
  Frames(20);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(world->scheduler().count(), 0u);
}

// With no delay, a call that could run again in the same frame would never let the frame end. The
// function captures itself by reference, so it has to outlive the frames.
TEST_F(SchedulerTest, CallScheduledFromACallWaitsForTheNextFrame) {
  int calls = 0;
  std::function<void()> again = [&] {
    ++calls;
    owner().Schedule("Again", 0, again);
  };
  owner().Schedule("Again", 0, again);
  Frames(3);
  EXPECT_EQ(calls, 3);
}

// Counts the frame loop's calls into a system, and what the components had done by then.
class CountingSystem : public EngineSystem {
 public:
  void BeginFrame() override { calls.push_back("BeginFrame"); }
  // Four characters are enough to turn "0.020000" into "0.02".
  void PhysicsStep(float step) override { calls.push_back("PhysicsStep " + std::to_string(step).substr(0, 4)); }
  void LateFrame() override { calls.push_back("LateFrame after " + std::to_string(Journal().size())); }
  std::vector<std::string> calls;
};

TEST_F(SchedulerTest, SystemsAreSteppedAroundTheComponents) {
  auto& system = world->AddSystem(std::make_unique<CountingSystem>());
  EXPECT_EQ(world->FindSystem<CountingSystem>(), &system);
  world->CreateObject("Thing").AddComponent<Recorder>();
  // Drops the calls journalled while the component was being added, so that the size counts this
  // one step.
  Journal().clear();
  world->Step(0.02);
  // Start, PhysicsStep, Frame and LateFrame of the component come before the system's LateFrame.
  EXPECT_EQ(system.calls, (std::vector<std::string>{"BeginFrame", "PhysicsStep 0.02", "LateFrame after 4"}));
}

TEST(MainThreadTest, WorkersPostAndTheMainThreadRuns) {
  MainThread mainThread;
  std::vector<int> results;
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i) {
    // Each worker holds a copy of the handle, and all copies post to the same queue. The calls run
    // inside Drain on this thread, so `results` needs no lock, but their order depends on the
    // threads and is sorted before comparing.
    workers.emplace_back([i, &results, mainThread] { mainThread.Post([i, &results] { results.push_back(i); }); });
  }
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(mainThread.Drain(), 4u);
  std::sort(results.begin(), results.end());
  EXPECT_EQ(results, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(mainThread.Drain(), 0u);
}

TEST(MainThreadTest, CallsPostedForAWorldThatIsGoneAreDropped) {
  int ran = 0;
  auto first = std::make_unique<World>(WorldSettings{});
  // This copy of the handle outlives its world, so posting through it must still be possible once
  // the world is gone.
  MainThread kept = first->mainThread();
  kept.Post([&ran] { ++ran; });
  first.reset();
  kept.Post([&ran] { ++ran; });
  World next{WorldSettings{}};
  next.Step(0.02);
  EXPECT_EQ(ran, 0) << "neither the call left waiting nor the one posted late runs in the next world";
  next.mainThread().Post([&ran] { ++ran; });
  next.Step(0.02);
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace grombolt::test
