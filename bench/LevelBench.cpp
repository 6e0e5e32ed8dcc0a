#include <benchmark/benchmark.h>

#include <string>

#include "BattleWorld.h"
#include "LevelCompiler.h"
#include "game/battle/BaseTank.h"
#include "physics/NavigationWorld.h"

namespace grombolt {
namespace {

constexpr int kRows = 30;
constexpr int kColumns = 40;

// A 40 by 30 arena of the kind levels are: a wall all round, wall rows and columns across it,
// breakable stretches, rocks, barrels and targets scattered, the player's start in the middle.
std::string BigArena() {
  std::string map;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      bool edge = r == 0 || c == 0 || r == kRows - 1 || c == kColumns - 1;
      char cell = '.';
      if (edge || (r % 6 == 3 && c % 10 < 6) || (c % 12 == 6 && r % 8 < 4)) cell = '#';
      else if (r % 6 == 5 && c % 10 < 3) cell = '+';
      else if ((r * 7 + c * 3) % 37 == 0) cell = '*';
      else if ((r * 5 + c * 11) % 41 == 0) cell = 'o';
      else if ((r * 3 + c * 13) % 53 == 0) cell = 't';
      if (r == kRows / 2 && c == kColumns / 2 + 1) cell = '@';
      map += cell;
    }
    map += '\n';
  }
  return "world: Desert\nhero: Tanks/Hero\nseed: 5\nobjects: BattleObjects.json\nmap:\n" + map;
}

// Source text to scene document, with the templates already loaded (as when the build compiles
// every level in one run).
void CompileBigArena(benchmark::State& state) {
  LevelCompiler compiler(GROMBOLT_CONTENT_DIR, GROMBOLT_TEST_SOUND_DIR);
  std::string source = BigArena();
  std::filesystem::path levels = std::filesystem::path(GROMBOLT_CONTENT_DIR) / "levels";
  compiler.Compile(source, "Big.level", levels);
  std::size_t objects = 0;
  for (auto _ : state) {
    nlohmann::json scene = compiler.Compile(source, "Big.level", levels);
    objects = scene["objects"].size();
    benchmark::DoNotOptimize(scene);
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(CompileBigArena)->Unit(benchmark::kMillisecond);

// A compiled level from its scene file to its first battle frame, navigation mesh included.
void LoadLevel(benchmark::State& state, const std::string& scene) {
  for (auto _ : state) {
    state.PauseTiming();
    auto battle = std::make_unique<BattleWorld>();
    state.ResumeTiming();
    battle->world->scenes().LoadNow(scene);
    NavigationWorld::Of(*battle->world).EnsureMesh();
    battle->Step();
    state.PauseTiming();
    battle.reset();
    state.ResumeTiming();
  }
}
// One load benchmark a scene of the build list: LoadLevel/Sandbox, LoadLevel/Desert1, …
const bool kEveryLevelLoads = [] {
  ProjectSettings project = ProjectSettings::Load(std::filesystem::path(GROMBOLT_CONTENT_DIR) / "project.json");
  for (const std::string& scene : project.buildScenes()) {
    benchmark::RegisterBenchmark(("LoadLevel/" + scene).c_str(), LoadLevel, scene)->Unit(benchmark::kMillisecond);
  }
  return true;
}();

// A frame of the proving ground (logic and physics, headless) with every enemy awake and fighting
// a player's tank that outlasts them all; the first seconds, while they find it, are skipped.
void ProvingFrame(benchmark::State& state) {
  auto battle = std::make_unique<BattleWorld>();
  World& world = *battle->world;
  world.scenes().LoadNow("Proving");
  battle->Step();
  for (BaseTank* tank : world.FindAll<BaseTank>()) tank->countHealth = 1000000;
  battle->StepSeconds(3);
  for (auto _ : state) world.Step(1.0f / 60);
  state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(ProvingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grombolt
