/*
 * Steps a small world in 0.02 second ticks and checks what its bodies, contacts, rays and overlap
 * queries report, then feeds scene content with unusable sizes to the reader. A typical test
 * places boxes and balls, steps once, sets a velocity and steps long enough for the event it waits
 * for. Components attached to the bodies record the contact calls on the way, and the assertions
 * read those records and the final placements. Distances follow from speed times steps times 0.02,
 * so a change to the step length or the number of steps shifts the expected positions.
 */
#include "PhysicsTest.h"

#include <algorithm>

#include "engine/ContentReader.h"
#include "platform/scenes.h"

namespace grombolt::test {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Bounces the way a straight shot does: the velocity before the hit mirrored on the contact normal.
class Bouncer : public Component {
 public:
  // Saved on each step because the collision may already have changed the body's own velocity when
  // ContactBegin is called.
  void PhysicsStep() override { lastVelocity = GetComponent<Rigidbody>()->velocity(); }
  void ContactBegin(const Contact& contact) override {
    // The normal points from the other object towards this one: for a shot at x = 3 and a wall at
    // 0 it is (1, 0, 0), so (-6, 0, 0) reflects to (6, 0, 0). The list of points must not be empty
    // here.
    normal = contact.points.front().normal;
    GetComponent<Rigidbody>()->SetVelocity(Vector3::Reflect(lastVelocity, normal));
    ++bounces;
  }
  Vector3 lastVelocity;
  Vector3 normal;
  int bounces = 0;
};

TEST_F(PhysicsTest, ShotBouncesOffAWallThroughTheReportedNormal) {
  Box("Wall", {0, 0, 0}, {1, 4, 4});
  Rigidbody& shot = Ball("Shot", {3, 0, 0}, 0.2f);
  auto& bouncer = shot.object().AddComponent<Bouncer>();
  Steps(1);
  shot.SetVelocity({-6, 0, 0});
  // The centre has 2.3 to go from x = 3 to 0.7, where the ball of radius 0.2 meets the wall's face
  // at 0.5. That takes about 20 steps at 6 units per second, and the other 40 carry the shot back
  // past its start.
  Steps(60);
  ASSERT_EQ(bouncer.bounces, 1);
  ExpectNear(bouncer.normal, {1, 0, 0}, 1e-3f);
  ExpectNear(shot.velocity(), {6, 0, 0}, 0.05f);
  EXPECT_GT(shot.transform().position().x, 3);
}

TEST_F(PhysicsTest, BodyPassingThroughATriggerBeginsStaysAndEnds) {
  Object& gate = Box("Gate", {0, 0, 0}, {1, 2, 2});
  gate.GetComponent<BoxCollider>()->isTrigger = true;
  auto& gateLog = gate.AddComponent<ContactLog>();
  Rigidbody& runner = Ball("Runner", {-3, 0, 0}, 0.3f);
  auto& runnerLog = runner.object().AddComponent<ContactLog>();
  Steps(1);
  runner.SetVelocity({5, 0, 0});
  // Ball and gate overlap while the centre is between x = -0.8 and 0.8. In 70 steps it travels 7
  // units, from -3 to 4, so both the entry and the exit fall inside the run.
  Steps(70);
  EXPECT_EQ(gateLog.Phases(), (std::vector<std::string>{"TriggerBegin Runner", "TriggerStay Runner", "TriggerEnd Runner"}));
  EXPECT_EQ(runnerLog.Phases(), (std::vector<std::string>{"TriggerBegin Gate", "TriggerStay Gate", "TriggerEnd Gate"}));
  EXPECT_GT(runner.transform().position().x, 3) << "a trigger does not stop what passes";
}

TEST_F(PhysicsTest, LayerTableKeepsLayersApart) {
  Box("Hero", {0, 0, 0}, {1, 2, 2}, "Hero").AddComponent<ContactLog>();
  Box("Enemy", {0, 0, 5}, {1, 2, 2}, "Enemy").AddComponent<ContactLog>();
  // The two shots fly in lanes 5 apart on z, so each can meet only the box in its own lane. Both
  // are on the BulletHero layer, which leaves the layer of the target as the one difference
  // between them.
  Rigidbody& own = Ball("OwnShot", {-3, 0, 0}, 0.2f, "BulletHero");
  Rigidbody& hit = Ball("EnemyShot", {-3, 0, 5}, 0.2f, "BulletHero");
  auto& ownLog = own.object().AddComponent<ContactLog>();
  auto& hitLog = hit.object().AddComponent<ContactLog>();
  Steps(1);
  own.SetVelocity({5, 0, 0});
  hit.SetVelocity({5, 0, 0});
  Steps(60);
  EXPECT_TRUE(ownLog.calls.empty()) << "BulletHero never touches Hero";
  EXPECT_GT(own.transform().position().x, 2);
  ASSERT_FALSE(hitLog.calls.empty());
  EXPECT_EQ(hitLog.calls.front(), "ContactBegin Enemy");
}

TEST_F(PhysicsTest, RayWithAMaskPassesExcludedLayersAndStopsAtTheNext) {
  Box("Near", {2, 0, 0}, {0.5f, 2, 2}, "Hero");
  Box("Far", {5, 0, 0}, {0.5f, 2, 2}, "Wall");
  RaycastHit hit;
  LayerMask walls = LayerMask::Of(world->project().LayerIndex("Wall"));
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, walls));
  EXPECT_EQ(hit.object->name(), "Far");
  // The box is centred on x = 5 and 0.5 thick, so its near face is at 4.75.
  EXPECT_NEAR(hit.distance, 4.75f, 1e-3);
  ExpectNear(hit.point, {4.75f, 0, 0}, 1e-3f);
  ExpectNear(hit.normal, {-1, 0, 0}, 1e-3f);
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.object->name(), "Near");
  // The nearest face is at 2 - 0.25 = 1.75, just out of reach of a ray 1.5 long.
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {1, 0, 0}, hit, 1.5f)) << "beyond the maximum distance";
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "a zero direction hits nothing";
  auto all = physics().RaycastAll({0, 0, 0}, {1, 0, 0});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].object->name(), "Near");
  EXPECT_EQ(all[1].object->name(), "Far");
}

TEST_F(PhysicsTest, RayOnAChildColliderReportsTheRigidBodysObject) {
  Object& tank = world->CreateObject("Tank");
  tank.transform().SetPosition({4, 0, 0});
  // The hull gets a body but no collider. The only shape is the turret's box, one unit above it.
  tank.AddComponent<Rigidbody>().useGravity = false;
  Object& turret = world->CreateObject("Turret", &tank.transform());
  turret.transform().SetLocalPosition({0, 1, 0});
  auto& collider = turret.AddComponent<BoxCollider>();
  RaycastHit hit;
  // No step has run since the objects were made, so the query itself has to take them into
  // account. The ray at height 1 meets the child's box, yet the hit names the parent that carries
  // the Rigidbody.
  ASSERT_TRUE(physics().Raycast({0, 1, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, &collider);
  EXPECT_EQ(hit.object, &tank);
  EXPECT_EQ(hit.rigidbody, tank.GetComponent<Rigidbody>());
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {1, 0, 0}, hit)) << "nothing at the hull's own height";
}

TEST_F(PhysicsTest, ContinuousForceForOneStepChangesVelocityByForceTimesStepOverMass) {
  Rigidbody& ball = Ball("Ball", {0, 0, 0}, 0.5f);
  ball.mass = 2;
  Steps(1);
  ball.AddForce({0, 0, 100}, ForceMode::Force);
  Steps(1);
  // 100 * 0.02 / 2 gives a velocity of 1.
  ExpectNear(ball.velocity(), {0, 0, 100 * 0.02f / 2}, 1e-4f);
  Steps(1);
  ExpectNear(ball.velocity(), {0, 0, 1}, 1e-4f);  // the force lasts one step only
  // This mode acts at once and leaves mass out: 1 + 3 = 4 without a step in between, where
  // dividing by the mass of 2 would give 2.5.
  ball.AddForce({0, 0, 3}, ForceMode::VelocityChange);
  ExpectNear(ball.velocity(), {0, 0, 4}, 1e-4f);
}

TEST_F(PhysicsTest, FastSmallSphereDoesNotTunnelThroughAThinWall) {
  Box("Wall", {0, 0, 0}, {0.5f, 4, 4}).AddComponent<ContactLog>();
  Rigidbody& shot = Ball("Shot", {-3, 0, 0}, 0.1f);
  shot.continuousCollision = true;
  auto& log = shot.object().AddComponent<ContactLog>();
  Steps(1);
  shot.SetVelocity({30, 0, 0});
  // At 0.6 per step the shot would reach x = 12 in 25 steps if nothing stopped it, so an end below
  // 0 means the wall held.
  Steps(25);
  EXPECT_LT(shot.transform().position().x, 0) << "the shot ended beyond the wall";
  ASSERT_FALSE(log.calls.empty());
  EXPECT_EQ(log.calls.front(), "ContactBegin Wall");
}

// The walls end at z = 0 and lie on the negative side, so a positive offset puts the centre past
// the end. An offset below the radius of 0.1 still has to touch: at 0.095 the ball reaches only to
// z = -0.005.
struct Graze {
  const char* name;
  float offset;  // of the shot's centre line from the wall's end, across it
};

class WallEndGrazeTest : public PhysicsTest, public ::testing::WithParamInterface<Graze> {};

// A fast shot whose edge, not its centre, crosses the end of a thin wall still meets it, wherever
// in its step it reaches the wall: one shot per start point across one step's length.
TEST_P(WallEndGrazeTest, AShotWhoseEdgeCrossesAThinWallsEndMeetsIt) {
  constexpr int kShots = 10;
  constexpr float kRadius = 0.1f;
  // A ball of radius 0.1 touches a wall 0.2 thick along just 0.4 of its path. One step covers 0.6,
  // so looking only at the positions where steps end could miss the wall.
  constexpr float kStepLength = 0.6f;
  std::vector<ContactLog*> logs;
  std::vector<Rigidbody*> shots;
  for (int i = 0; i < kShots; ++i) {
    // Rows are 3 apart and the walls 1 high, which keeps each shot to its own wall.
    float height = 3.0f * static_cast<float>(i);
    std::string wall = "Wall" + std::to_string(i);
    Box(wall, {0, height, -2}, {0.2f, 1, 4});  // its end is at z = 0
    // The starts run from -3 to -3.54 in steps of 0.06, so the shots reach the wall at ten
    // different points within a step.
    float start = -3 - kStepLength * static_cast<float>(i) / kShots;
    Rigidbody& shot = Ball("Shot" + std::to_string(i), {start, height, GetParam().offset}, kRadius);
    shot.continuousCollision = true;
    logs.push_back(&shot.object().AddComponent<ContactLog>());
    shots.push_back(&shot);
  }
  Steps(1);
  for (Rigidbody* shot : shots) shot->SetVelocity({kStepLength / 0.02f, 0, 0});
  // 20 steps cover 12 units, enough to take even the rearmost shot well past its wall.
  Steps(20);
  int missed = 0;
  for (int i = 0; i < kShots; ++i) {
    const auto& calls = logs[static_cast<std::size_t>(i)]->calls;
    // Searches for the shot's own wall by full name. Misses are summed instead of asserted one by
    // one, so a failure tells how many start points are affected.
    missed += std::find(calls.begin(), calls.end(), "ContactBegin Wall" + std::to_string(i)) == calls.end() ? 1 : 0;
  }
  EXPECT_EQ(missed, 0) << "of " << kShots << " shots passed the wall's end untouched";
}

// gtest builds the test names from the returned text, so each name must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Offsets, WallEndGrazeTest,
                         ::testing::Values(Graze{"CentreOnTheEnd", -0.03f}, Graze{"CentreJustPast", 0.01f},
                                           Graze{"HalfTheRadiusPast", 0.05f}, Graze{"EdgeOnly", 0.08f},
                                           Graze{"EdgeBarely", 0.095f}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PhysicsTest, KinematicBodyMovedOntoTheFloorReportsTheContact) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  Rigidbody& shell = Ball("Shell", {0, 3, 0}, 0.25f);
  shell.isKinematic = true;
  auto& log = shell.object().AddComponent<ContactLog>();
  Steps(2);
  EXPECT_TRUE(log.calls.empty());
  // The floor's top is at y = 0, so a ball of radius 0.25 placed at 0.2 sinks in by 0.05. The
  // overlap comes from the placement alone, as the body is given no velocity.
  shell.transform().SetPosition({0, 0.2f, 0});
  Steps(1);
  ASSERT_FALSE(log.calls.empty());
  EXPECT_EQ(log.calls.front(), "ContactBegin Floor");
  ExpectNear(log.contacts.front().points.front().normal, {0, 1, 0}, 1e-3f);
}

TEST_F(PhysicsTest, DeactivatedBodyLeavesTheWorldAndComesBackAsItWas) {
  Rigidbody& ball = Ball("Ball", {0, 0, 0}, 0.5f);
  Steps(1);
  ball.SetVelocity({2, 0, 0});
  Steps(10);
  float x = ball.transform().position().x;
  EXPECT_EQ(physics().bodyCount(), 1u);
  ball.object().SetActive(false);
  // Steps taken while the object is inactive must neither move it nor use up its velocity, which
  // is compared with the original (2, 0, 0) after reactivation.
  Steps(10);
  EXPECT_EQ(physics().bodyCount(), 0u);
  EXPECT_FLOAT_EQ(ball.transform().position().x, x);
  RaycastHit hit;
  EXPECT_FALSE(physics().Raycast({-5, 0, 0}, {1, 0, 0}, hit));
  ball.object().SetActive(true);
  Steps(1);
  ExpectNear(ball.velocity(), {2, 0, 0}, 1e-4f);
  EXPECT_GT(ball.transform().position().x, x);
}

TEST_F(PhysicsTest, BodyTakesAVelocityGivenRightAfterItWasMade) {
  Rigidbody& shot = Ball("Shot", {0, 0, 0}, 0.1f);
  // Set before the first step on purpose: the velocity must be readable at once and carry the ball
  // 30 * 0.02 = 0.6 in that step.
  shot.SetVelocity({0, 0, 30});
  ExpectNear(shot.velocity(), {0, 0, 30}, 1e-4f);
  Steps(1);
  EXPECT_NEAR(shot.transform().position().z, 0.6f, 1e-3);
}

TEST_F(PhysicsTest, FrozenAxesHoldWhateverVelocityIsGiven) {
  Rigidbody& shot = Ball("Shot", {0, 0, 0}, 0.1f);
  shot.freezePositionY = true;
  Steps(1);
  // Both modes push along the frozen axis, and the next line adds 3 more on it. All of it must be
  // dropped while the 6 along x is kept.
  for (ForceMode mode : {ForceMode::VelocityChange, ForceMode::Impulse}) shot.AddForce({0, 1, 0}, mode);
  shot.SetVelocity(shot.velocity() + Vector3{6, 3, 0});
  ExpectNear(shot.velocity(), {6, 0, 0}, 1e-4f);
  Steps(50);
  EXPECT_NEAR(shot.transform().position().y, 0, 1e-4);
  EXPECT_NEAR(shot.transform().position().x, 6, 1e-3);
}

TEST_F(PhysicsTest, SettingThePlacementTeleportsAndDestroyingRemovesForGood) {
  Rigidbody& ball = Ball("Ball", {0, 0, 0}, 0.5f);
  Steps(1);
  ball.transform().SetPosition({10, 0, 0});
  RaycastHit hit;
  // Cast before any step, so the query has to see the new placement at once. The step after it
  // checks that the simulation does not write the old position back.
  ASSERT_TRUE(physics().Raycast({10, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.object, &ball.object());
  Steps(1);
  EXPECT_NEAR(ball.transform().position().x, 10, 1e-4);
  world->Destroy(ball.object());
  Steps(1);
  EXPECT_EQ(physics().bodyCount(), 0u);
  EXPECT_FALSE(physics().Raycast({10, 5, 0}, {0, -1, 0}, hit));
}

TEST_F(PhysicsTest, OverlapSphereFindsCollidersOnTheMaskedLayers) {
  Box("Close", {1, 0, 0}, {1, 1, 1}, "Enemy");
  Box("Other", {-1, 0, 0}, {1, 1, 1}, "Wall");
  Box("Away", {9, 0, 0}, {1, 1, 1}, "Enemy");
  // The sphere reaches to 1.2 on both sides and the two nearer boxes begin at 0.5, so it touches
  // both. The mask leaves the one on the Enemy layer.
  auto found = physics().OverlapSphere({0, 0, 0}, 1.2f, LayerMask::Of(world->project().LayerIndex("Enemy")));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->object().name(), "Close");
  EXPECT_EQ(physics().OverlapSphere({0, 0, 0}, 1.2f).size(), 2u);
}

// The component is a JSON fragment with one bad value, and the field is the name the error must
// give for it.
struct BadSize {
  const char* name;
  const char* component;
  const char* field;
};

// gtest calls this to show the parameter in its messages; without it the struct would be printed
// as raw bytes.
void PrintTo(const BadSize& c, std::ostream* out) { *out << c.name; }

class BadPhysicsContentTest : public PhysicsTest, public ::testing::WithParamInterface<BadSize> {};

TEST_P(BadPhysicsContentTest, ZeroOrNegativeIsRefusedNamingObjectAndField) {
  // Splices the fragment into a scene with a single object, whose name the error must report as
  // the object path.
  std::string document = std::string(R"({"objects": [{"name": "Crate", "components": [)") + GetParam().component + "]}]}";
  try {
    World::CreationBatch batch(*world);
    ContentReader(*world, "arena.json").ReadScene(nlohmann::json::parse(document), *world->scenes().activeScene());
    // Reached only if the reader accepts the value. An exception of another type is not caught
    // below and fails the test as well.
    FAIL() << "accepted " << document;
  } catch (const ContentError& e) {
    EXPECT_EQ(e.objectPath(), "Crate");
    EXPECT_EQ(e.field(), GetParam().field);
    EXPECT_NE(e.problem().find("greater than zero"), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BadPhysicsContentTest,
    ::testing::Values(BadSize{"flat_box", R"({"kind": "BoxCollider", "size": [1, 0, 1]})", "size"},
                      BadSize{"negative_box", R"({"kind": "BoxCollider", "size": [1, 1, -2]})", "size"},
                      BadSize{"zero_radius", R"({"kind": "SphereCollider", "radius": 0})", "radius"},
                      BadSize{"negative_capsule", R"({"kind": "CapsuleCollider", "radius": -1})", "radius"},
                      BadSize{"zero_height", R"({"kind": "CapsuleCollider", "height": 0})", "height"},
                      BadSize{"zero_mass", R"({"kind": "Rigidbody", "mass": 0})", "mass"},
                      BadSize{"negative_mass", R"({"kind": "Rigidbody", "mass": -3})", "mass"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace grombolt::test
