#include "PhysicsTest.h"

namespace grombolt::test {
namespace {

class NavigationTest : public PhysicsTest {
 protected:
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
  for (int frame = 0; frame < 900 && agent.hasPath(); ++frame) {
    world->Step(1.0 / 60);
    Vector3 p = agent.transform().position();
    widest = std::max(widest, std::fabs(p.z));
    ASSERT_FALSE(std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6) << "walked through the wall at " << p.x << ", " << p.z;
  }
  EXPECT_FALSE(agent.hasPath()) << "the agent never arrived";
  EXPECT_GT(widest, 6) << "the way round the wall passes its end";
  float left = Vector3::Distance(agent.transform().position(), goal);
  EXPECT_LE(left, agent.stoppingDistance + 0.2f);
  Vector3 resting = agent.transform().position();
  for (int frame = 0; frame < 30; ++frame) world->Step(1.0 / 60);
  EXPECT_LT(Vector3::Distance(agent.transform().position(), resting), 0.3f) << "it stays where it stopped";
}

TEST_F(NavigationTest, DestinationOffTheMeshIsRefused) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  NavMeshAgent& agent = Walker({0, 0, 0});
  EXPECT_FALSE(agent.SetDestination({50, 0, 50}));
  EXPECT_FALSE(agent.hasPath());
  Vector3 onMesh;
  EXPECT_TRUE(NavigationWorld::Of(*world).SamplePosition({1, 0.5f, 1}, 1, onMesh));
  EXPECT_NEAR(onMesh.y, 0, 0.3f);
}

TEST_F(NavigationTest, OnlyCollidersOnTheNavigationLayersMakeTheMesh) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10}, "Enemy");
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

}  // namespace
}  // namespace grombolt::test
