#include "EngineTest.h"

// What life-cycle callbacks may do to objects on their way out. Each case once freed memory that was
// still in use; run these under the address sanitizer to see that nothing is touched after it goes.

namespace grombolt::test {
namespace {

using Lines = std::vector<std::string>;

class TeardownTest : public EngineTest {};

// ---- a routine started from another routine ------------------------------------------------------

Routine Inner(std::function<void()> firstStep) {
  firstStep();
  co_await NextFrame();
}

// Counts the steps it takes: one before and one after starting the inner routine, one per frame.
Routine Outer(Component& owner, std::function<void()> innerStep, int* steps) {
  ++*steps;
  owner.StartRoutine(Inner(std::move(innerStep)));
  ++*steps;
  while (true) {
    co_await NextFrame();
    ++*steps;
  }
}

struct NestedStopCase {
  const char* name;
  std::function<void(Component& owner)> innerFirstStep;
};

void PrintTo(const NestedStopCase& c, std::ostream* out) { *out << c.name; }

class NestedRoutineStopTest : public EngineTest, public ::testing::WithParamInterface<NestedStopCase> {};

TEST_P(NestedRoutineStopTest, OuterRoutineEndsWhenItsStepReturns) {
  Gadget& owner = world->CreateObject("Owner").AddComponent<Gadget>();
  int steps = 0;
  owner.StartRoutine(Outer(owner, [&owner, this] { GetParam().innerFirstStep(owner); }, &steps));
  EXPECT_EQ(steps, 2) << "the outer step runs to its wait";
  Frames(3);
  EXPECT_EQ(steps, 2) << "then it is stopped";
  EXPECT_EQ(world->routines().count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    InnerFirstStep, NestedRoutineStopTest,
    ::testing::Values(NestedStopCase{"stops_every_routine_of_the_component", [](Component& c) { c.StopAllRoutines(); }},
                      NestedStopCase{"deactivates_the_object", [](Component& c) { c.object().SetActive(false); }},
                      NestedStopCase{"destroys_the_object_now",
                                     [](Component& c) { c.world().DestroyNow({&c.object()}); }}),
    CaseName{});

// ---- objects given to a dying parent by Destroyed callbacks ---------------------------------------

// From its Destroyed callback, gives its parent (or the scene, for a root) a new child: `adoptee`
// when set, else an object made there and then.
class GiveParentAChild : public Component {
 public:
  void Destroyed() override {
    Transform* parent = transform().parent();
    if (!adoptee) {
      adoptee = &world().CreateObject("Late", parent);
      adoptee->AddComponent<Recorder>();
    } else {
      adoptee->transform().SetParent(parent);
    }
    *given = adoptee;
  }
  Ref<Object> adoptee;
  Ref<Object>* given = nullptr;
};

struct AdoptionCase {
  const char* name;
  bool madeInTheCallback;
  Lines lateJournal;  // in the frame of the parent's removal
};

void PrintTo(const AdoptionCase& c, std::ostream* out) { *out << c.name; }

class DyingParentTest : public EngineTest, public ::testing::WithParamInterface<AdoptionCase> {};

TEST_P(DyingParentTest, ChildGivenToADyingParentGoesWithIt) {
  Object& parent = world->CreateObject("Parent");
  auto& giver = world->CreateObject("Child", &parent.transform()).AddComponent<GiveParentAChild>();
  Ref<Object> given;
  giver.given = &given;
  if (!GetParam().madeInTheCallback) world->CreateObject("Late").AddComponent<Recorder>();
  giver.adoptee = world->Find("Late");
  world->Step(0.02);
  Journal().clear();
  world->Destroy(parent);
  world->Step(0.02);
  EXPECT_FALSE(given);
  EXPECT_EQ(JournalOf("Late."), GetParam().lateJournal);
  EXPECT_EQ(world->objectCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Child, DyingParentTest,
                         ::testing::Values(AdoptionCase{"made_in_the_callback", true,
                                                        {"Late.Created", "Late.Enabled", "Late.Disabled", "Late.Destroyed"}},
                                           AdoptionCase{"moved_there_in_the_callback", false,
                                                        {"Late.PhysicsStep", "Late.Frame", "Late.LateFrame",
                                                         "Late.Disabled", "Late.Destroyed"}}),
                         CaseName{});

TEST_F(TeardownTest, RootMadeWhileItsSceneIsReplacedGoesWithTheScene) {
  world->scenes().LoadNow("Menu");
  auto& giver = world->CreateObject("Giver").AddComponent<GiveParentAChild>();
  Ref<Object> given;
  giver.given = &given;
  Journal().clear();
  world->scenes().LoadNow("Arena");
  EXPECT_FALSE(given);
  EXPECT_EQ(JournalOf("Late."), (Lines{"Late.Created", "Late.Enabled", "Late.Disabled", "Late.Destroyed"}));
  for (SceneInstance* scene : world->scenes().loadedScenes()) EXPECT_EQ(scene->name(), "Arena");
}

// Makes another of itself, a root in the same scene, every time it is destroyed.
class Respawner : public Component {
 public:
  void Destroyed() override {
    ++*made;
    world().CreateObject("Respawned").AddComponent<Respawner>().made = made;
  }
  int* made = nullptr;
};

TEST_F(TeardownTest, AnUnloadEndsEvenWhenWhatGoesKeepsMakingMore) {
  world->scenes().LoadNow("Menu");
  int made = 0;
  world->CreateObject("Respawner").AddComponent<Respawner>().made = &made;
  LogCapture log;
  world->scenes().LoadNow("Arena");
  EXPECT_GT(made, 1);
  EXPECT_TRUE(log.Contains("kept making more"));
  for (SceneInstance* scene : world->scenes().loadedScenes()) EXPECT_EQ(scene->name(), "Arena");
  Object* kept = world->Find("Respawned");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->scene(), &world->scenes().keepAcrossLoads());
}

// ---- scheduled calls -------------------------------------------------------------------------------

// From its Destroyed callback, schedules a call on a partner that may already be gone.
class ScheduleOnPartner : public Component {
 public:
  void Destroyed() override {
    if (partner) partner->Schedule("Late", 0, [p = partner.get()] { ++p->pokes; });
  }
  Ref<Gadget> partner;
};

TEST_F(TeardownTest, ScheduleOnATornDownComponentIsRefused) {
  Gadget& first = world->CreateObject("First").AddComponent<Gadget>();
  auto& second = world->CreateObject("Second").AddComponent<ScheduleOnPartner>();
  second.partner = &first;
  world->Destroy(first.object());
  world->Destroy(second.object());
  world->Step(0.02);
  EXPECT_EQ(world->scheduler().count(), 0u) << "nothing is left to fire after its component is freed";
  Frames(2);
}

}  // namespace
}  // namespace grombolt::test
