#include <gtest/gtest.h>

#include "BattleWorld.h"

namespace grombolt {
namespace {

// Read from above, a tank's health bar is a level strip floating over the tank on the screen's up
// side (world -X), whichever way the hull has turned.
TEST(SceneryTest, AHealthBarStaysLevelAboveItsTankAsTheHullTurns) {
  BattleWorld battle;
  battle.Read(R"([{"name": "Target", "template": "Tanks/Target", "position": [4, 0, -2]}])");
  Transform& tank = battle.world->Find("Target")->transform();
  for (float yaw : {0.0f, 40.0f, 135.0f, -100.0f}) {
    SCOPED_TRACE(yaw);
    tank.SetRotation(Quaternion::Euler({0, yaw, 0}));
    battle.Step();
    const Transform* bar = tank.Find("HealthBar/Bar");
    ASSERT_NE(bar, nullptr);
    Vector3 offset = bar->position() - tank.position();
    EXPECT_NEAR(offset.x, -1.3f, 1e-3f);
    EXPECT_NEAR(offset.y, 2.6f, 1e-3f);
    EXPECT_NEAR(offset.z, 0, 1e-3f);
    Vector3 along = bar->rotation() * Vector3{1, 0, 0};
    EXPECT_NEAR(along.z, 1, 1e-3f) << "the bar runs left to right on the screen";
  }
}

}  // namespace
}  // namespace grombolt
