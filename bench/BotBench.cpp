#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "BattleWorld.h"
#include "game/coop/BotTank.h"

namespace grombolt {
namespace {

constexpr float kFrame = 1.0f / 60;

std::string At(Vector3 v) { return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]"; }

// A bot game on an open floor with `enemies` targets in a ring round the tanks, some behind walls:
// the bot searches, looks and fires every frame it can.
std::unique_ptr<BattleWorld> BotGame(int enemies) {
  auto battle = std::make_unique<BattleWorld>();
  std::string list = std::string(kBattleCamera) +
                     R"(, {"name": "GameManager", "components": [{"kind": "GameManager"}]},
                          {"name": "Floor", "position": [0, -0.5, 0], "components": [{"kind": "BoxCollider", "size": [60, 1, 40]}]},
                          {"name": "Wall", "tag": "Wall", "layer": "Wall", "position": [8, 1, 0], "components": [{"kind": "BoxCollider", "size": [1, 2, 12]}]},
                          {"name": "Bot", "template": "Tanks/HeroCoop", "position": [0, 0, 4]},
                          {"name": "Player", "template": "Tanks/HeroCoop", "position": [0, 0, -4]})";
  for (int i = 0; i < enemies; ++i) {
    float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(enemies);
    list += R"(, {"name": "Enemy", "tag": "Enemy", "layer": "Enemy", "position": )" + At({std::cos(angle) * 16, 0, std::sin(angle) * 14}) +
            R"(, "components": [{"kind": "BoxCollider", "center": [0, 0.6, 0], "size": [2, 1.2, 2]}]})";
  }
  battle->Read("[" + list + "]");
  // A second in, the tank nobody drives goes to the bot.
  battle->StepSeconds(1.5f);
  return battle;
}

void BotGameFrame(benchmark::State& state) {
  auto battle = BotGame(static_cast<int>(state.range(0)));
  World& world = *battle->world;
  for (auto _ : state) world.Step(kFrame);
  int driving = 0;
  for (const BotTank* bot : world.FindAll<BotTank>()) driving += bot->isEnabled() ? 1 : 0;
  state.counters["bots"] = driving;
  state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BotGameFrame)->Arg(0)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grombolt
