/*
 * Checks when coroutine routines run, wait, stop and fail. A routine runs up to its first wait
 * inside StartRoutine; after that Step resumes it when its wait comes due. The parameterized suite
 * measures each kind of wait in frames, and the plain tests count steps to show when a routine
 * ends. Counters and flags are passed by pointer, so they must outlive the routine that writes
 * them.
 */
#include "EngineTest.h"

namespace grombolt::test {
namespace {

// Records the frame in which it resumes after one wait.
Routine WaitOnce(WaitFor wait, const Time* time, std::int64_t* resumedAt) {
  // The wait is moved out of the coroutine's own parameter, which lives in its frame for as long
  // as it is suspended.
  co_await std::move(wait);
  *resumedAt = static_cast<std::int64_t>(time->frameCount());
}

// The wait is held as a function so that a test builds it when it runs, around its own flag; only
// the condition case uses that flag.
struct AwaitCase {
  const char* name;
  std::function<WaitFor(bool* flag)> wait;
  float timeScale;
  std::int64_t expectedFrame;  // -1: never within 100 frames
};

void PrintTo(const AwaitCase& c, std::ostream* out) { *out << c.name; }

class RoutineAwaitTest : public EngineTest, public ::testing::WithParamInterface<AwaitCase> {};

TEST_P(RoutineAwaitTest, ResumesWhenItsWaitComesDue) {
  const AwaitCase& c = GetParam();
  Gadget& owner = world->CreateObject("Owner").AddComponent<Gadget>();
  bool flag = false;
  std::int64_t resumedAt = -1;
  world->time().SetTimeScale(c.timeScale);
  owner.StartRoutine(WaitOnce(c.wait(&flag), &world->time(), &resumedAt));
  for (int frame = 0; frame < 100 && resumedAt < 0; ++frame) {
    // Raised just before the sixth Step, so the condition case resumes in frame 6.
    if (frame == 5) flag = true;
    world->Step(1.0 / 64);  // exact in binary, so the waits below fall on known frames
  }
  EXPECT_EQ(resumedAt, c.expectedFrame);
}

// With frames of 1/64 s, 0.0625 s is exactly four of them. One frame is too short for a physics
// step and two are enough, hence frame 2. At time scale zero, game time and physics stand still,
// while real seconds go on.
INSTANTIATE_TEST_SUITE_P(
    EachWait, RoutineAwaitTest,
    ::testing::Values(AwaitCase{"next_frame", [](bool*) { return NextFrame(); }, 1, 1},
                      AwaitCase{"game_seconds", [](bool*) { return Seconds(0.0625f); }, 1, 4},
                      AwaitCase{"game_seconds_frozen_at_scale_zero", [](bool*) { return Seconds(0.0625f); }, 0, -1},
                      AwaitCase{"real_seconds_go_on_at_scale_zero", [](bool*) { return RealSeconds(0.0625f); }, 0, 4},
                      AwaitCase{"next_physics_step", [](bool*) { return NextPhysicsStep(); }, 1, 2},
                      AwaitCase{"physics_step_never_comes_at_scale_zero", [](bool*) { return NextPhysicsStep(); }, 0, -1},
                      AwaitCase{"end_of_the_first_frame", [](bool*) { return EndOfFrame(); }, 1, 1},
                      AwaitCase{"until_a_condition_holds",
                                [](bool* flag) { return Until([flag] { return *flag; }); }, 1, 6}),
    CaseName{});

class RoutineTest : public EngineTest {
 protected:
  // Adds one when started and one at each resumption, so the count is one more than the frames it
  // lived through.
  static Routine Count(int* steps) {
    while (true) {
      ++*steps;
      co_await NextFrame();
    }
  }
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenOnceAFrame) {
  Gadget& owner = world->CreateObject("Owner").AddComponent<Gadget>();
  int steps = 0;
  RoutineHandle handle = owner.StartRoutine(Count(&steps));
  EXPECT_EQ(steps, 1);
  Frames(3);
  EXPECT_EQ(steps, 4);
  EXPECT_TRUE(owner.IsRunning(handle));
  owner.StopRoutine(handle);
  Frames(3);
  EXPECT_EQ(steps, 4);
  EXPECT_FALSE(owner.IsRunning(handle));
}

TEST_F(RoutineTest, StoppedAllAtOnceAndWithTheirObject) {
  Object& object = world->CreateObject("Owner");
  Gadget& owner = object.AddComponent<Gadget>();
  int a = 0;
  int b = 0;
  owner.StartRoutine(Count(&a));
  owner.StartRoutine(Count(&b));
  owner.StopAllRoutines();
  Frames(2);
  // One step each, taken inside StartRoutine before the stop.
  EXPECT_EQ(a + b, 2);

  int deactivated = 0;
  owner.StartRoutine(Count(&deactivated));
  object.SetActive(false);
  object.SetActive(true);
  Frames(2);
  EXPECT_EQ(deactivated, 1) << "deactivating stops routines; activating does not restart them";

  int destroyed = 0;
  owner.StartRoutine(Count(&destroyed));
  world->Destroy(object);
  Frames(3);
  EXPECT_EQ(destroyed, 2) << "one step at the start, one in the frame of the destroy";
  EXPECT_EQ(world->routines().count(), 0u);
}

TEST_F(RoutineTest, RoutineMayStopItselfAndStartAnother) {
  Gadget& owner = world->CreateObject("Owner").AddComponent<Gadget>();
  int inner = 0;
  RoutineHandle self;
  // The captures live in this lambda object and not in the coroutine's frame, so it must stay
  // alive for as long as the routine can run.
  auto outer = [&]() -> Routine {
    co_await NextFrame();
    owner.StartRoutine(Count(&inner));
    // self is assigned only when StartRoutine returns, which is why the routine waits once before
    // reading it. Stopping itself does not cut the body short here; it still runs on to the next
    // wait and is not resumed from there.
    owner.StopRoutine(self);
    co_await NextFrame();
    ADD_FAILURE() << "a stopped routine never resumes";
  };
  self = owner.StartRoutine(outer());
  Frames(4);
  // The inner routine takes its first step at once in frame 1 and is not resumed again in that
  // frame; frames 2 to 4 add three more.
  EXPECT_EQ(inner, 4);
  EXPECT_FALSE(owner.IsRunning(self));
}

// The exception leaves the routine in the first frame, yet Step does not pass it on: the message
// goes to the log and the world can be stepped again.
TEST_F(RoutineTest, FailingRoutineIsLoggedAndStopped) {
  LogCapture log;
  Gadget& owner = world->CreateObject("Owner").AddComponent<Gadget>();
  auto failing = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  RoutineHandle handle = owner.StartRoutine(failing());
  Frames(2);
  EXPECT_FALSE(owner.IsRunning(handle));
  EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
  Object& object = world->CreateObject("Owner");
  Gadget& owner = object.AddComponent<Gadget>();
  object.SetActive(false);
  int steps = 0;
  // The handle that comes back is false, and the body does not run even up to its first wait.
  EXPECT_FALSE(owner.StartRoutine(Count(&steps)));
  EXPECT_EQ(steps, 0);
}

}  // namespace
}  // namespace grombolt::test
