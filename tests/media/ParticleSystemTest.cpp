/*
 * Checks how many particles an effect keeps alive, and where and how they are drawn over their
 * lives. Each test builds one effect from JSON fields, sets the quality level, which scales the
 * emission, and then steps the world or calls the effect directly. Levels 3 and 5 are used where
 * the full amount is wanted.
 */
#include <gtest/gtest.h>

#include "MediaWorld.h"
#include "media/particles/ParticleSystem.h"
#include "media/render/Quality.h"

namespace grombolt {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // The fields are pasted in after a comma, so they must be at least one "name": value pair with
  // no comma at either end.
  ParticleSystem& Make(const std::string& fields) {
    media.Read(R"([{"name": "Fx", "position": [0, 1, 0], "components": [{"kind": "ParticleSystem", )" + fields + "}]}]");
    return media.Get<ParticleSystem>("Fx");
  }
  MediaWorld media;
};

TEST_F(ParticleSystemTest, BurstsShrinkWithTheQualityLevelChosenAtRunTime) {
  const std::pair<int, int> levels[] = {{0, 10}, {1, 20}, {2, 30}, {3, 40}, {5, 40}};
  auto& fx = Make(R"("burstCount": 40, "rateOverTime": 0, "playOnStart": false, "startLifetime": 0.5)");
  for (auto [level, expected] : levels) {
    Quality::Of(*media.world).SetLevel(level);
    // Clears the burst of the level before, which would otherwise add to this count. Play emits at
    // once, so no frame is needed before counting: level 0 gives a quarter of 40, level 1 half and
    // level 2 three quarters.
    fx.Clear();
    fx.Play();
    EXPECT_EQ(fx.particleCount(), expected) << "quality " << level;
  }
}

TEST_F(ParticleSystemTest, ASteadyRateKeepsRateTimesLifetimeAliveAndStopLetsThemDie) {
  Quality::Of(*media.world).SetLevel(3);
  auto& fx = Make(R"("rateOverTime": 50, "startLifetime": 0.8, "startSpeed": 2, "coneAngle": 0)");
  media.StepSeconds(2);
  // 50 a second living 0.8 s makes 40. After Stop, 0.4 s leaves the younger half, and 0.9 s
  // outlasts them all.
  EXPECT_NEAR(fx.particleCount(), 40, 2);
  for (const auto& p : fx.particles()) {
    EXPECT_NEAR(p.position.x, 0, 1e-4);
    EXPECT_NEAR(p.position.y, 1 + 2 * p.age, 0.05f) << "straight up from the object at the start speed";
  }
  fx.Stop();
  EXPECT_FALSE(fx.isPlaying());
  media.StepSeconds(0.4f);
  EXPECT_NEAR(fx.particleCount(), 20, 2);
  media.StepSeconds(0.5f);
  EXPECT_EQ(fx.particleCount(), 0);
}

TEST_F(ParticleSystemTest, AOneCycleBurstPlaysUntilItsLastParticleDies) {
  Quality::Of(*media.world).SetLevel(3);
  auto& fx = Make(R"("loop": false, "duration": 0.2, "burstCount": 12, "rateOverTime": 0, "startLifetime": 1,
                     "startSize": 1, "endSize": 0, "startColor": [1, 0.5, 0, 1], "endColor": [1, 0.5, 0, 0])");
  media.world->Step(MediaWorld::kFrame);
  EXPECT_EQ(fx.particleCount(), 12);
  media.StepSeconds(0.5f);
  EXPECT_TRUE(fx.isPlaying());
  const auto& p = fx.particles().front();
  EXPECT_NEAR(fx.SizeAt(p), 1 - p.age, 1e-4);
  EXPECT_NEAR(fx.ColorAt(p).a, 1 - p.age, 1e-4);
  media.world->time().SetTimeScale(0);
  media.StepSeconds(2);
  EXPECT_EQ(fx.particleCount(), 12) << "a paused game freezes its effects";
  media.world->time().SetTimeScale(1);
  // Half a second of game time had passed before the pause and the paused 2 s add none, so this
  // brings the age to about 1.1 s, past the lifetime of 1.
  media.StepSeconds(0.6f);
  EXPECT_EQ(fx.particleCount(), 0);
  EXPECT_FALSE(fx.isPlaying());
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanItsMaximum) {
  Quality::Of(*media.world).SetLevel(5);
  auto& fx = Make(R"("burstCount": 500, "maxParticles": 64, "playOnStart": false)");
  fx.Play();
  // The burst has already filled the 64 places, so these ten find no room.
  fx.Emit(10);
  EXPECT_EQ(fx.particleCount(), 64);
}

}  // namespace
}  // namespace grombolt
