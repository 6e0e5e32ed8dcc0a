/*
 * Measures one 1/60 s step of the headless sandbox battle, once with no shots in flight and once
 * with 200. The world is built and stepped once before timing starts. Each iteration then replaces
 * the shots that are gone and steps the world, so the load stays level however long the run lasts.
 */
#include <benchmark/benchmark.h>

#include "BattleWorld.h"
#include "engine/TemplateLibrary.h"
#include "game/battle/BaseTank.h"
#include "game/projectiles/Bullet.h"
#include "platform/engine.h"

namespace grombolt {
namespace {

constexpr float kFrame = 1.0f / 60;

// The sandbox arena, headless, whose targets outlast any number of hits.
std::unique_ptr<BattleWorld> Sandbox() {
  auto battle = std::make_unique<BattleWorld>();
  battle->world->scenes().LoadNow("Sandbox");
  battle->Step();
  for (BaseTank* tank : battle->world->FindAll<BaseTank>()) tank->countHealth = 1000000;
  return battle;
}

// Tops the player's shells in flight up to `shots`, each one bouncing off walls for good.
void KeepShotsInFlight(World& world, int shots) {
  Template shell = world.templates().Get("Shots/Bullet", TemplateSource::Templates);
  Random& random = world.random();
  // With 200 wanted and 197 alive, this spawns 3. A negative difference spawns none, so surplus
  // bullets are left alone.
  int missing = shots - static_cast<int>(world.FindAll<Bullet>().size());
  for (int i = 0; i < missing; ++i) {
    Vector3 at{random.Range(-18.0f, 18.0f), 1, random.Range(-12.0f, 12.0f)};
    Object* shot = world.Spawn(shell, at, Quaternion::Euler({0, random.Range(0.0f, 360.0f), 0}));
    auto* bullet = shot->GetComponent<Bullet>();
    bullet->countContactWithWalls = 1000000;
    bullet->SetLayer(true);
  }
}

void SandboxFrame(benchmark::State& state) {
  int shots = static_cast<int>(state.range(0));
  auto battle = Sandbox();
  World& world = *battle->world;
  for (auto _ : state) {
    // Refilling stays off the clock, so the result holds the cost of the step alone.
    state.PauseTiming();
    KeepShotsInFlight(world, shots);
    state.ResumeTiming();
    world.Step(kFrame);
  }
  state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(SandboxFrame)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grombolt

BENCHMARK_MAIN();
