#include <benchmark/benchmark.h>

#include "engine/ProjectSettings.h"
#include "engine/TemplateLibrary.h"
#include "platform/engine.h"
#include "platform/schema.h"

namespace grombolt {
namespace {

// A small component with a typical frame step and a reference inside its tree.
class BenchMover : public Component {
 public:
  static void Describe(ComponentKind& kind) { kind.Field("speed", &BenchMover::speed).Field("turret", &BenchMover::turret); }
  void Frame() override { transform().SetLocalPosition(transform().localPosition() + Vector3{speed * time().deltaTime(), 0, 0}); }

  float speed = 1;
  Ref<Object> turret;
};

std::unique_ptr<World> MakeWorld() {
  Log::SetEchoToStderr(false);
  WorldSettings settings;
  settings.contentFolder = BENCH_CONTENT_DIR;
  auto world = std::make_unique<World>(settings);
  world->registry().Register<BenchMover>("BenchMover");
  return world;
}

void SpawnAndDestroyTemplateCopies(benchmark::State& state) {
  auto world = MakeWorld();
  Template tank = world->templates().Get("Bench/Tank", TemplateSource::Templates);
  auto copies = static_cast<int>(state.range(0));
  std::vector<Object*> spawned(static_cast<std::size_t>(copies));
  for (auto _ : state) {
    for (int i = 0; i < copies; ++i) {
      spawned[static_cast<std::size_t>(i)] = world->Spawn(tank, {static_cast<float>(i), 0, 0}, Quaternion::identity());
    }
    for (Object* copy : spawned) world->Destroy(*copy);
    world->Step(0);  // removal happens at the end of the frame
  }
  state.SetItemsProcessed(state.iterations() * copies);
}
BENCHMARK(SpawnAndDestroyTemplateCopies)->Arg(10000)->Unit(benchmark::kMillisecond);

void FrameOverComponents(benchmark::State& state) {
  auto world = MakeWorld();
  for (int i = 0; i < state.range(0); ++i) world->CreateObject("Mover").AddComponent<BenchMover>();
  world->Step(1.0 / 60);
  for (auto _ : state) world->Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameOverComponents)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A frame's cost while many calls wait, and the cost of scheduling and running them all.
void FrameWithPendingScheduledCalls(benchmark::State& state) {
  auto world = MakeWorld();
  auto& owner = world->CreateObject("Owner").AddComponent<BenchMover>();
  for (int i = 0; i < state.range(0); ++i) owner.Schedule("Later", 1000.0f + static_cast<float>(i), [] {});
  for (auto _ : state) world->Step(1.0 / 60);
}
BENCHMARK(FrameWithPendingScheduledCalls)->Arg(10000)->Unit(benchmark::kMicrosecond);

void ScheduleRunAndCancelCalls(benchmark::State& state) {
  auto world = MakeWorld();
  auto& owner = world->CreateObject("Owner").AddComponent<BenchMover>();
  int ran = 0;
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) owner.Schedule(i % 2 ? "Odd" : "Even", 0.01f, [&ran] { ++ran; });
    owner.CancelScheduled("Odd");
    world->Step(0.02);
  }
  benchmark::DoNotOptimize(ran);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ScheduleRunAndCancelCalls)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace grombolt

BENCHMARK_MAIN();
