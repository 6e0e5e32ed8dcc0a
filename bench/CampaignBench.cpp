// The campaign's save files as the game uses them: "Levels.gd" loaded and saved whole on the main
// thread (records to bytes and back, and with the disk), and the main thread's share of one
// resources save, whose write happens on the background writer.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/campaign/LevelProgressManager.h"
#include "game/campaign/SaveFileFormat.h"
#include "game/campaign/SaveLoad.h"
#include "platform/engine.h"

namespace {

using namespace grombolt;

// A world on a scratch data folder holding one started component of kind T.
template <class T>
class Scene {
 public:
  Scene() : folder_(std::filesystem::temp_directory_path() / ("grombolt-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
    WorldSettings settings;
    settings.dataFolder = folder_;
    world_ = std::make_unique<World>(std::move(settings));
    component_ = &world_->CreateObject("Holder").AddComponent<T>();
    world_->Step(0.02);
  }
  ~Scene() {
    SaveLoad::WaitForWrites();
    world_.reset();
    std::filesystem::remove_all(folder_);
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  T& component() { return *component_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<World> world_;
  T* component_ = nullptr;
};

// Every level won with some stars, every world open: the largest file the campaign makes.
void PlayThrough(LevelProgressManager& progress) {
  for (WorldInfo& world : progress.worlds) {
    world.isOpen = true;
    for (std::size_t i = 0; i < world.levels.size(); ++i) {
      world.levels[i].isOpen = true;
      world.levels[i].countStars = static_cast<int>(i % 3) + 1;
    }
  }
}

void BM_CampaignFromBytes(benchmark::State& state) {
  Scene<LevelProgressManager> scene;
  PlayThrough(scene.component());
  const std::vector<std::uint8_t> bytes = SaveFileFormat::Write(scene.component().worlds);
  for (auto _ : state) benchmark::DoNotOptimize(SaveFileFormat::ReadLevels(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_CampaignFromBytes);

void BM_CampaignToBytes(benchmark::State& state) {
  Scene<LevelProgressManager> scene;
  PlayThrough(scene.component());
  for (auto _ : state) benchmark::DoNotOptimize(SaveFileFormat::Write(scene.component().worlds));
}
BENCHMARK(BM_CampaignToBytes);

// Reads the file from disk, as at every start and reset.
void BM_CampaignLoad(benchmark::State& state) {
  Scene<LevelProgressManager> scene;
  PlayThrough(scene.component());
  scene.component().Save();
  for (auto _ : state) scene.component().Load();
}
BENCHMARK(BM_CampaignLoad);

// Writes the file atomically (temporary file, flush to disk, rename), as after every won level.
void BM_CampaignSave(benchmark::State& state) {
  Scene<LevelProgressManager> scene;
  PlayThrough(scene.component());
  for (auto _ : state) scene.component().Save();
}
BENCHMARK(BM_CampaignSave)->Unit(benchmark::kMicrosecond);

// What spending or earning a boost costs the frame; the writes queue behind one another.
void BM_ResourcesSaveOnTheMainThread(benchmark::State& state) {
  Scene<SaveLoad> scene;
  SaveLoad::WaitForWrites();
  for (auto _ : state) SaveLoad::IncreaseWins();
}
BENCHMARK(BM_ResourcesSaveOnTheMainThread);

}  // namespace

BENCHMARK_MAIN();
