#include <gtest/gtest.h>

#include <string>

#include "BattleWorld.h"
#include "game/battle/BaseTank.h"
#include "game/projectiles/Barrel.h"
#include "game/projectiles/BaseBullet.h"
#include "game/projectiles/Explosion.h"
#include "media/audio/Audio.h"
#include "physics/Collider.h"

namespace grombolt {
namespace {

std::string At(const std::string& name, const std::string& templ, float x, float z = 0) {
  return R"({"name": ")" + name + R"(", "template": ")" + templ + R"(", "position": [)" + std::to_string(x) + ", 0, " +
         std::to_string(z) + "]}";
}

// A shell at the origin flying toward world -X.
constexpr const char* kShell = R"({"name": "Shell", "template": "Shots/Bullet", "rotation": [0, 180, 0]})";

class BlastTest : public ::testing::Test {
 protected:
  void Make(const std::string& objects) { battle.Read("[" + objects + "]"); }
  void Fire() {
    battle.Get<BaseBullet>("Shell").SetLayer(true);
    battle.Get<BaseBullet>("Shell").Shoot({0, 0, 0});
  }
  std::vector<Explosion*> explosions() const { return battle.world->FindAll<Explosion>(); }
  float now() const { return battle.world->time().time(); }
  template <class F>
  bool StepUntil(F done, float seconds) {
    return battle.StepUntil(done, seconds);
  }
  // A barrel goes off beside a tank that outlasts many blasts.
  void BlowUpBesideASturdyTank() {
    Make(At("Barrel", "Arena/Barrel", 0) + "," + At("Target", "Tanks/Target", 0, 2));
    tank("Target")->countHealth = 100;
    battle.Get<Barrel>("Barrel").Boom();
  }
  BaseTank* tank(const std::string& name) const {
    Object* found = battle.world->Find(name);
    return found ? found->GetComponent<BaseTank>() : nullptr;
  }

  BattleWorld battle;
};

TEST_F(BlastTest, AShotBarrelLeavesOneExplosionThatDestroysATankInsideItAMomentLater) {
  Make(std::string(kShell) + "," + At("Barrel", "Arena/Barrel", -3) + "," + At("Target", "Tanks/Target", -3, 2.5f));
  Fire();
  ASSERT_TRUE(StepUntil([&] { return !explosions().empty(); }, 2));
  float bang = now();
  EXPECT_EQ(explosions().size(), 1u);
  EXPECT_EQ(battle.world->Find("Barrel"), nullptr);
  // The victim is caught in the next step and hurt the delay after that.
  battle.Step();
  EXPECT_EQ(tank("Target")->countHealth, 3);
  ASSERT_TRUE(StepUntil([&] { return !tank("Target") || tank("Target")->countHealth <= 0; }, 0.5f));
  EXPECT_NEAR(now() - bang, HeadlessWorld::kFrame + 0.05f, HeadlessWorld::kFrame + 1e-3f);
  battle.StepSeconds(0.5f);
  EXPECT_EQ(explosions().size(), 1u);
}

// A shot and a blast can reach a barrel in the same step, before it is removed at the end of the
// frame: it still leaves one explosion.
TEST_F(BlastTest, ABarrelSetOffTwiceInOneStepExplodesOnce) {
  Make(At("Barrel", "Arena/Barrel", 0));
  Barrel& barrel = battle.Get<Barrel>("Barrel");
  barrel.Boom();
  barrel.ExplosionDamage(10);
  battle.Step();
  EXPECT_EQ(explosions().size(), 1u);
  EXPECT_EQ(battle.world->Find("Barrel"), nullptr);
}

TEST_F(BlastTest, BarrelsSideBySideGoOffInAChainEachWhereItStood) {
  Make(std::string(kShell) + "," + At("Near", "Arena/Barrel", -3) + "," + At("Far", "Arena/Barrel", -5, 1));
  Fire();
  ASSERT_TRUE(StepUntil([&] { return explosions().size() == 2; }, 2));
  EXPECT_EQ(battle.world->Find("Far"), nullptr);
  Vector3 second = explosions().back()->transform().position();
  EXPECT_NEAR((second - Vector3{-5, 0, 1}).magnitude(), 0, 1e-3f);
  battle.StepSeconds(0.5f);
  EXPECT_EQ(explosions().size(), 2u);
}

TEST_F(BlastTest, ATriggerVolumeInsideTheBlastIsIgnored) {
  Make(At("Barrel", "Arena/Barrel", 0) + R"(, {"name": "Pickup", "position": [1.5, 0, 0], "components": [
      {"kind": "SphereCollider", "isTrigger": true, "radius": 0.6}, {"kind": "Barrel"}]})");
  battle.Get<Barrel>("Barrel").Boom();
  battle.StepSeconds(1);
  EXPECT_NE(battle.world->Find("Pickup"), nullptr);
  ASSERT_EQ(explosions().size(), 1u);
  EXPECT_TRUE(explosions().front()->GetComponent<Collider>()->isEnabled());
}

TEST_F(BlastTest, ABlastThatTouchesNobodyEndsOnTimeAndBangsOnce) {
  Make(At("Barrel", "Arena/Barrel", 0) + R"(,
      {"name": "Settings", "components": [{"kind": "OthersManager"}]},
      {"name": "Sound", "components": [{"kind": "SoundManager", "soundSource": {"object": "Sound/Effects"}}],
       "children": [{"name": "Effects", "components": [{"kind": "AudioSource"}]}]})");
  // Voices are numbered in the order they play, so two probes count the sounds between them.
  Audio& audio = *Audio::Find(*battle.world);
  AudioClip probe = AudioClip::Named(*battle.world, "Explosion");
  Audio::Voice before = audio.Play(probe, 0, false);
  battle.Get<Barrel>("Barrel").Boom();
  // It starts in the frame after the barrel goes, and its waits end on whole frames.
  ASSERT_FALSE(StepUntil([&] { return explosions().empty(); }, 3.05f));
  EXPECT_TRUE(StepUntil([&] { return explosions().empty(); }, 3 * HeadlessWorld::kFrame));
  EXPECT_EQ(audio.Play(probe, 0, false) - before, 2u);
}

TEST_F(BlastTest, AListenerGoneDuringTheDelayGetsNothing) {
  Make(At("Near", "Arena/Barrel", 0) + "," + At("Far", "Arena/Barrel", 1.5f));
  battle.Get<Barrel>("Near").Boom();
  battle.Step(2);
  battle.world->Destroy(battle.Find("Far"));
  battle.StepSeconds(0.5f);
  EXPECT_EQ(explosions().size(), 1u);
}

TEST_F(BlastTest, TheVolumeClosesAFixedTimeAfterItsFirstVictim) {
  BlowUpBesideASturdyTank();
  battle.StepSeconds(0.1f);
  ASSERT_LT(tank("Target")->countHealth, 100);
  // The victim was caught in the first step or two of the blast.
  Collider& volume = *explosions().front()->GetComponent<Collider>();
  battle.StepSeconds(Explosion::kColliderSeconds - 0.15f);
  EXPECT_TRUE(volume.isEnabled());
  battle.StepSeconds(0.15f);
  EXPECT_FALSE(volume.isEnabled());
}

TEST_F(BlastTest, ATankThatDrivesOutAndBackInBeforeTheVolumeClosesIsHurtAgain) {
  BlowUpBesideASturdyTank();
  battle.StepSeconds(0.1f);
  EXPECT_EQ(tank("Target")->countHealth, 90);
  battle.Find("Target").transform().SetPosition({0, 0, 12});
  battle.Step(2);
  battle.Find("Target").transform().SetPosition({0, 0, 2});
  battle.StepSeconds(0.1f);
  EXPECT_EQ(tank("Target")->countHealth, 80);
}

}  // namespace
}  // namespace grombolt
