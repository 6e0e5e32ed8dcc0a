// Load and save of a full campaign file, seven worlds of ten levels laid out as the game saves them.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/nrbf.h"

namespace {

using namespace grombolt::nrbf;

const std::string kLibrary = "GameData, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
const char* const kWorldNames[] = {"Desert", "Lava", "Snow", "Factory", "Grass", "Island", "Pier"};

Value BuildCampaign() {
  std::vector<Value> worlds;
  for (const char* name : kWorldNames) {
    std::vector<Value> levels;
    for (int i = 1; i <= 10; ++i) {
      auto level = MakeObject("LevelInfo", kLibrary);
      level->AddString("name", std::to_string(i)).Add("countStars", i % 4).Add("isOpen", i <= 5);
      levels.emplace_back(level);
    }
    auto world = MakeObject("WorldInfo", kLibrary);
    world->AddString("name", name)
        .AddObject("levels", MakeList({"LevelInfo", kLibrary}, std::move(levels)))
        .Add("isOpen", true);
    worlds.emplace_back(world);
  }
  return MakeList({"WorldInfo", kLibrary}, std::move(worlds));
}

void BM_ReadCampaign(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = Write(BuildCampaign());
  for (auto _ : state) {
    ReadResult result = Read(bytes);
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadCampaign);

void BM_WriteCampaign(benchmark::State& state) {
  const Value campaign = BuildCampaign();
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes = Write(campaign);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_WriteCampaign);

// What a save costs the record code: the graph is built afresh from the game's records each time.
void BM_BuildAndWriteCampaign(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes = Write(BuildCampaign());
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_BuildAndWriteCampaign);

}  // namespace

BENCHMARK_MAIN();
