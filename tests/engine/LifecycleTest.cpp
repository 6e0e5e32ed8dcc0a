/*
 * Checks when components are created, enabled, started, stepped, disabled and destroyed, by
 * stepping a world by hand and comparing the journal that Recorder components write. Tests often
 * clear the journal between phases, so a comparison covers just what happened since. The frame
 * length matters: 0.02 s brings a physics step, while 0.01 s with no time carried over does not.
 * Further tests cover what follows from the same rules: references to removed objects, lookups,
 * placement under a new parent and a very deep tree.
 */
#include "EngineTest.h"

namespace grombolt::test {
namespace {

using Lines = std::vector<std::string>;

class LifecycleTest : public EngineTest {};

// Loading creates and enables at once, but Start waits for the first Step and comes ahead of the
// other calls. Destroy writes nothing by itself; the next Step brings Disabled and Destroyed
// without any frame call in between.
TEST_F(LifecycleTest, SceneObjectRunsCreatedStartStepsAndDestroyedInOrder) {
  world->scenes().LoadNow("Menu");
  EXPECT_EQ(JournalOf("Menu."), (Lines{"Menu.Created", "Menu.Enabled"}));
  Journal().clear();
  world->Step(0.02);
  EXPECT_EQ(JournalOf("Menu."), (Lines{"Menu.Start", "Menu.PhysicsStep", "Menu.Frame", "Menu.LateFrame"}));
  Journal().clear();
  world->Destroy(*world->Find("MenuRoot"));
  EXPECT_TRUE(Journal().empty()) << "removal waits for the end of the frame";
  world->Step(0.02);
  EXPECT_EQ(JournalOf("Menu."), (Lines{"Menu.Disabled", "Menu.Destroyed"}))
      << "an object on its way out takes no more steps";
}

// The prefab is instantiated while a frame is under way, so that frame creates and enables it but
// does not start or step it. Start comes first in the following frame, ahead of the physics step.
TEST_F(LifecycleTest, ObjectSpawnedDuringAFrameStartsInTheNextFrame) {
  Object& spawner = world->CreateObject("Spawner");
  spawner.AddComponent<SpawnOnFrame>().prefab = world->LoadResource("Prefabs/Blast");
  world->Step(0.02);
  EXPECT_EQ(JournalOf("Blast."), (Lines{"Blast.Created", "Blast.Enabled"}));
  Journal().clear();
  world->Step(0.02);
  EXPECT_EQ(JournalOf("Blast."), (Lines{"Blast.Start", "Blast.PhysicsStep", "Blast.Frame", "Blast.LateFrame"}));
}

TEST_F(LifecycleTest, CodeMadeComponentIsCreatedAtOnceAndStartsBeforeItsFirstStep) {
  Object& object = world->CreateObject("Made");
  object.AddComponent<Recorder>();
  EXPECT_EQ(Journal(), (Lines{"Made.Created", "Made.Enabled"}));
  world->Step(0.01);  // too short for a physics step
  EXPECT_EQ(Journal(), (Lines{"Made.Created", "Made.Enabled", "Made.Start", "Made.Frame", "Made.LateFrame"}));
}

// A component added to an inactive object gets no call at all, not even Created, until the object
// is first activated.
TEST_F(LifecycleTest, InactiveObjectWaitsToBeCreatedAndDeactivationDisables) {
  Object& object = world->CreateObject("Sleeper");
  object.SetActive(false);
  object.AddComponent<Recorder>();
  world->Step(0.02);
  EXPECT_TRUE(Journal().empty());
  object.SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"Sleeper.Created", "Sleeper.Enabled"}));
  // This frame uses up the pending Start, so the journal cleared after it shows only what a second
  // activation brings.
  world->Step(0.02);
  Journal().clear();
  object.SetActive(false);
  object.SetActive(true);
  world->Step(0.01);
  EXPECT_EQ(Journal(), (Lines{"Sleeper.Disabled", "Sleeper.Enabled", "Sleeper.Frame", "Sleeper.LateFrame"}))
      << "a second activation neither creates nor starts again";
}

// Switching the parent off leaves the child's own flag true and changes only its state in the
// hierarchy. The recorder is then disabled before any frame has run, so it does not get Start
// either.
TEST_F(LifecycleTest, ChildFollowsParentActivationAndDisabledComponentIsNotStepped) {
  Object& parent = world->CreateObject("Parent");
  Object& child = world->CreateObject("Child", &parent.transform());
  auto& recorder = child.AddComponent<Recorder>();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  parent.SetActive(true);
  recorder.SetEnabled(false);
  Journal().clear();
  world->Step(0.02);
  EXPECT_EQ(Journal(), Lines{});
  EXPECT_FALSE(recorder.isActiveAndEnabled());
}

TEST_F(LifecycleTest, DestroyWaitsForTheFrameEndAndDelayedDestroyForGameTime) {
  Object& now = world->CreateObject("Now");
  Object& later = world->CreateObject("Later");
  Ref<Object> nowRef(&now);
  Ref<Object> laterRef(&later);
  world->Destroy(now);
  world->Destroy(later, 0.5f);
  EXPECT_TRUE(nowRef) << "still there until the end of the frame";
  EXPECT_TRUE(now.isDestroying());
  world->Step(0.02);
  EXPECT_FALSE(nowRef);
  EXPECT_EQ(world->Find("Now"), nullptr);
  Frames(23);  // 0.48 s in all
  EXPECT_TRUE(laterRef);
  // Now 26 frames have run, 0.52 s in all. Going one frame past 0.5 s keeps the result independent
  // of how 25 additions of 0.02 round.
  Frames(2);
  EXPECT_FALSE(laterRef);
}

TEST_F(LifecycleTest, RefsToObjectsAndComponentsReadEmptyOnceGone) {
  Object& object = world->CreateObject("Target");
  Gadget& gadget = object.AddComponent<Gadget>();
  Object& child = world->CreateObject("Child", &object.transform());
  Ref<Object> objectRef(&object);
  Ref<Gadget> gadgetRef(&gadget);
  // A reference to the base type made from one to the derived type must empty together with it.
  Ref<Component> baseRef(gadgetRef);
  Ref<Object> childRef(&child);
  Ref<Object> copy = objectRef;
  world->Destroy(object);
  world->Step(0.02);
  for (bool alive : {static_cast<bool>(objectRef), static_cast<bool>(gadgetRef), static_cast<bool>(baseRef),
                     static_cast<bool>(childRef)}) {
    EXPECT_FALSE(alive);
  }
  EXPECT_EQ(gadgetRef.get(), nullptr);
  EXPECT_TRUE(copy == objectRef) << "references made for one target stay equal";
  // A new object may reuse the slot; the old reference must not see it.
  Object& next = world->CreateObject("Next");
  EXPECT_FALSE(objectRef);
  EXPECT_TRUE(Ref<Object>(&next));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  Object& object = world->CreateObject("Holder");
  object.AddComponent<Recorder>();
  world->Step(0.02);
  Journal().clear();
  world->Destroy(*object.GetComponent<Recorder>());
  world->Step(0.01);
  EXPECT_EQ(Journal(), (Lines{"Holder.Disabled", "Holder.Destroyed"}));
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(world->Find("Holder"), &object);
}

// B is inactive, so it counts only when inactive objects are asked for. The single Component found
// is A's Gadget; the transforms of the objects are not among the results.
TEST_F(LifecycleTest, FindsByKindAndByTagOnActiveObjectsOnly) {
  Object& a = world->CreateObject("A");
  Object& b = world->CreateObject("B");
  a.AddComponent<Gadget>();
  b.AddComponent<Gadget>();
  a.SetTag("Enemy");
  b.SetTag("Enemy");
  b.SetActive(false);
  EXPECT_EQ(world->FindAll<Gadget>().size(), 1u);
  EXPECT_EQ(world->FindAll<Gadget>(true).size(), 2u);
  EXPECT_EQ(world->FindAll<Component>().size(), 1u);
  EXPECT_EQ(world->FindAllWithTag("Enemy"), std::vector<Object*>{&a});
  EXPECT_EQ(world->FindWithTag("Hero"), nullptr);
}

TEST_F(LifecycleTest, TransformHierarchyKeepsWorldPlacementWhenReparented) {
  Object& parent = world->CreateObject("Parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  Object& child = world->CreateObject("Child");
  child.transform().SetPosition({10, 0, 1});
  child.transform().SetParent(&parent.transform());
  // With a yaw of 90 the parent's local +X points along world -Z. The child lies at world offset
  // (0, 0, 1) from the parent, which is therefore local (-1, 0, 0). Moving the parent to the
  // origin then carries the child to world (0, 0, 1).
  Vector3 local = child.transform().localPosition();
  EXPECT_NEAR(local.x, -1, 1e-5);
  EXPECT_NEAR(local.z, 0, 1e-5);
  EXPECT_NEAR(child.transform().position().z, 1, 1e-5);
  parent.transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(child.transform().position().x, 0, 1e-5);
  EXPECT_NEAR(child.transform().position().z, 1, 1e-5);
  EXPECT_EQ(child.path(), "Parent/Child");
  EXPECT_EQ(parent.transform().Find("Child"), &child.transform());
}

// Trees made in code may be far deeper than content allows; every walk over them must hold.
TEST_F(LifecycleTest, DeepTreeMadeInCodeGoesThroughItsWholeLife) {
  // A walk that called itself once per level would nest 50000 calls here and could exhaust the
  // stack.
  constexpr int kDepth = 50000;
  Object& root = world->CreateObject("Root");
  Object* leaf = &root;
  for (int i = 1; i < kDepth; ++i) {
    leaf = &world->CreateObject("Link", &leaf->transform());
    leaf->transform().SetLocalPosition({1, 0, 0});
  }
  // The label is set after AddComponent has returned, so the first Created and Enabled are not
  // journalled under "Leaf".
  leaf->AddComponent<Recorder>().label = "Leaf";
  // The root stays at 0 and each of the 49999 links adds 1 along x. Whole numbers of this size are
  // exact in a float, so plain equality holds.
  EXPECT_EQ(leaf->transform().position().x, kDepth - 1);
  EXPECT_EQ(leaf->transform().InverseTransformPoint({0, 0, 0}).x, 1 - kDepth);
  EXPECT_EQ(leaf->transform().lossyScale(), Vector3::one());
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), leaf->GetComponent<Recorder>());
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
  root.SetActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());
  root.SetActive(true);
  world->KeepAcrossLoads(root);
  EXPECT_EQ(leaf->scene(), &world->scenes().keepAcrossLoads());
  Object& copy = world->Clone(root);
  EXPECT_EQ(copy.GetComponentsInChildren<Recorder>().size(), 1u);
  world->Destroy(root);
  world->Destroy(copy);
  world->Step(0.02);
  // The first pair comes from switching the root off and on, the second from the clone, whose
  // recorder carries the label too. The last two pairs are the removal of both trees in one frame.
  // No Start appears, since both were marked for removal before the first Step.
  EXPECT_EQ(JournalOf("Leaf."), (Lines{"Leaf.Disabled", "Leaf.Enabled", "Leaf.Created", "Leaf.Enabled", "Leaf.Disabled", "Leaf.Destroyed",
                                       "Leaf.Disabled", "Leaf.Destroyed"}));
  EXPECT_EQ(world->objectCount(), 0u);
}

}  // namespace
}  // namespace grombolt::test
