/*
 * Checks walking agents and direct path queries against small arenas built from boxes. The agent
 * tests set a destination and step the world at 60 frames a second, watching position and path
 * state. The query tests share a walled yard and ask for paths without an agent, varying
 * clearance, climb and which colliders count. Path meshes are kept between queries, so a test that
 * changes the arena must forget them to see the change.
 */
#include "PhysicsTest.h"

namespace grombolt::test {
namespace {

class NavigationTest : public PhysicsTest {
 protected:
  // The object is placed before the agent is added, so the agent starts out at the given point.
  NavMeshAgent& Walker(Vector3 at) {
    Object& object = world->CreateObject("Walker");
    object.transform().SetPosition(at);
    return object.AddComponent<NavMeshAgent>();
  }
};

TEST_F(NavigationTest, AgentRoutesAroundAWallAndStopsWithinItsStoppingDistance) {
  Box("Floor", {0, -0.5f, 0}, {24, 1, 24});
  Box("Wall", {0, 1, 0}, {1, 2, 12});
  NavMeshAgent& agent = Walker({-6, 0, 0});
  agent.speed = 4;
  agent.stoppingDistance = 0.5f;
  Vector3 goal{6, 0, 0};
  ASSERT_TRUE(agent.SetDestination(goal));
  float widest = 0;
  // 900 frames are 15 seconds. The way round is about 17 units, a little over 4 seconds at speed
  // 4, so the limit is reached only by an agent that is stuck.
  for (int frame = 0; frame < 900 && agent.hasPath(); ++frame) {
    world->Step(1.0 / 60);
    Vector3 p = agent.transform().position();
    widest = std::max(widest, std::fabs(p.z));
    // The wall is centred on the origin, 1 wide and 12 long, so it covers x from -0.5 to 0.5 and z
    // from -6 to 6.
    ASSERT_FALSE(std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6) << "walked through the wall at " << p.x << ", " << p.z;
  }
  EXPECT_FALSE(agent.hasPath()) << "the agent never arrived";
  EXPECT_GT(widest, 6) << "the way round the wall passes its end";
  float left = Vector3::Distance(agent.transform().position(), goal);
  EXPECT_LE(left, agent.stoppingDistance + 0.2f);
  Vector3 resting = agent.transform().position();
  // Half a second at speed 4 would carry a moving agent 2 units, well beyond the drift allowed
  // here.
  for (int frame = 0; frame < 30; ++frame) world->Step(1.0 / 60);
  EXPECT_LT(Vector3::Distance(agent.transform().position(), resting), 0.3f) << "it stays where it stopped";
}

TEST_F(NavigationTest, DestinationOffTheMeshIsRefused) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  NavMeshAgent& agent = Walker({0, 0, 0});
  EXPECT_FALSE(agent.SetDestination({50, 0, 50}));
  EXPECT_FALSE(agent.hasPath());
  Vector3 onMesh;
  // The sampled point hangs half a unit above the floor, whose top is at y = 0, so the answer must
  // come down to it.
  EXPECT_TRUE(NavigationWorld::Of(*world).SamplePosition({1, 0.5f, 1}, 1, onMesh));
  EXPECT_NEAR(onMesh.y, 0, 0.3f);
}

TEST_F(NavigationTest, OnlyCollidersOnTheNavigationLayersMakeTheMesh) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10}, "Enemy");
  // The floor is on another layer than the one allowed here, so nothing is left to build a mesh
  // from. The setting is changed before the first request for a destination.
  NavigationWorld::Of(*world).settings().layers = LayerMask::Of(world->project().LayerIndex("Wall"));
  LogCapture log;
  EXPECT_FALSE(Walker({0, 0, 0}).SetDestination({2, 0, 2}));
  EXPECT_TRUE(log.Contains("No navigation mesh"));
}

TEST_F(NavigationTest, SceneWithoutGroundHasNoMeshAndAgentsStandStill) {
  LogCapture log;
  NavMeshAgent& agent = Walker({0, 0, 0});
  EXPECT_FALSE(agent.SetDestination({1, 0, 1}));
  world->Step(1.0 / 60);
  EXPECT_EQ(agent.transform().position(), Vector3::zero());
  EXPECT_TRUE(log.Contains("No navigation mesh"));
}

// A floor with a wall across it that leaves a gap at one end only.
class PathQueryTest : public NavigationTest {
 protected:
  void SetUp() override {
    NavigationTest::SetUp();
    Box("Floor", {0, -0.5f, 0}, {24, 1, 24});
    // The wall runs from z = -12, flush with the floor's edge, to z = 8.
    Box("Wall", {0, 1, -2}, {1, 2, 20});
  }
  NavPath Find(Vector3 from, Vector3 to, PathRules rules = {}) {
    return NavigationWorld::Of(*world).FindPath(from, to, rules);
  }
};

TEST_F(PathQueryTest, CornersLeadRoundTheWallThroughItsGapWithTheClearanceAsked) {
  for (float radius : {0.5f, 1.5f}) {
    NavPath path = Find({-6, 0, -4}, {6, 0, -4}, {radius, 0.4f, {}});
    // Start, end and at least one turn make three corners; stopping here also keeps front() and
    // back() off an empty list.
    ASSERT_GE(path.corners.size(), 3u) << "radius " << radius;
    EXPECT_TRUE(path.complete);
    EXPECT_NEAR(path.corners.front().x, -6, 0.3f);
    EXPECT_NEAR(path.corners.back().x, 6, 0.3f);
    float farthest = 0;
    for (Vector3 corner : path.corners) farthest = std::max(farthest, corner.z);
    // The wall ends at z = 8 and the yard at 12: the way turns in the gap, kept off the wall's end.
    EXPECT_GT(farthest, 8 + radius - 0.3f) << "radius " << radius;
    // For radius 1.5 the turn must fall between 9.2 and 10.8, for 0.5 between 8.2 and 11.8.
    EXPECT_LT(farthest, 12 - radius + 0.3f) << "radius " << radius;
    // The straight line is 12 units; even the tightest turn accepted above makes the way about 27.
    EXPECT_GT(path.Length(), 24);
  }
}

TEST_F(PathQueryTest, AColliderTheRulesLetThroughIsNoObstacle) {
  // The plug spans z from 8 to 12, exactly the gap.
  Box("Plug", {0, 1, 10}, {1, 2, 4});
  EXPECT_FALSE(Find({-6, 0, -4}, {6, 0, -4}).complete) << "the plugged gap still lets the way through";
  // Returning false for a collider leaves it out of the obstacles.
  PathRules rules{0.5f, 0.4f, [](const Collider& collider) { return collider.object().name() != "Plug"; }};
  NavigationWorld::Of(*world).ForgetPathMeshes();
  NavPath through = Find({-6, 0, -4}, {6, 0, -4}, rules);
  EXPECT_TRUE(through.complete);
}

TEST_F(PathQueryTest, AStepLowerThanTheClimbIsWalkedOverAndATallerOneIsNot) {
  // The sill fills the gap and is 0.3 high, between the two climbs asked, 0.4 and 0.1. Both
  // queries run on the same arena, so a mesh kept for one climb must not answer for the other.
  Box("Sill", {0, 0.15f, 10}, {1, 0.3f, 4});
  EXPECT_TRUE(Find({-6, 0, -4}, {6, 0, -4}, {0.5f, 0.4f, {}}).complete);
  EXPECT_FALSE(Find({-6, 0, -4}, {6, 0, -4}, {0.5f, 0.1f, {}}).complete);
}

TEST_F(PathQueryTest, AGoalOutOfReachGivesTheWayToTheNearestPoint) {
  Box("Plug", {0, 1, 10}, {1, 2, 4});
  NavPath path = Find({-6, 0, -4}, {6, 0, -4});
  // An unreachable goal still yields corners, so callers must look at complete to know whether the
  // way arrives; only a start off the mesh leaves the list empty.
  EXPECT_FALSE(path.complete);
  ASSERT_FALSE(path.corners.empty());
  EXPECT_LT(path.corners.back().x, 0) << "the way ends on the start's side of the wall";
  EXPECT_TRUE(Find({50, 0, 50}, {6, 0, -4}).corners.empty()) << "a start off the mesh has no way";
}

TEST_F(PathQueryTest, ForgettingTheMeshesPlansOnTheArenaAsItIsNow) {
  Object& plug = Box("Plug", {0, 1, 10}, {1, 2, 4});
  EXPECT_FALSE(Find({-6, 0, -4}, {6, 0, -4}).complete);
  world->Destroy(plug);
  // The world steps after the destroy, so the next refusal is put down to the kept mesh and not to
  // a plug still standing.
  world->Step(1.0 / 60);
  EXPECT_FALSE(Find({-6, 0, -4}, {6, 0, -4}).complete) << "the mesh is kept until it is forgotten";
  NavigationWorld::Of(*world).ForgetPathMeshes();
  EXPECT_TRUE(Find({-6, 0, -4}, {6, 0, -4}).complete);
}

}  // namespace
}  // namespace grombolt::test
