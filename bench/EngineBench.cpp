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

// What the renderer asks of each thing it draws: its world placement, as stepped or as drawn between
// physics steps. The parts of a tank hang two levels below its hull; with `hullsMoved` every
// hull was moved by the last physics step, so each part is drawn by its hull's step.
void PlacementOfTankParts(benchmark::State& state) {
  bool drawn = state.range(0) != 0;
  bool hullsMoved = state.range(1) != 0;
  auto world = MakeWorld();
  world->Step(world->time().fixedDeltaTime());
  std::vector<const Transform*> parts;
  for (int tank = 0; tank < 100; ++tank) {
    Transform& hull = world->CreateObject("Hull").transform();
    hull.SetPositionAndRotation({static_cast<float>(tank), 0, 0}, Quaternion::Euler(0, 20, 0));
    if (hullsMoved) hull.RecordStep(hull.position() - Vector3{0.1f, 0, 0}, Quaternion::Euler(0, 19, 0));
    Transform& turret = world->CreateObject("Turret", &hull).transform();
    turret.SetLocalPosition({0, 0.8f, 0});
    for (int part = 0; part < 10; ++part) {
      Transform& placed = world->CreateObject("Part", &turret).transform();
      placed.SetLocalPosition({0.1f * static_cast<float>(part), 0, 0.5f});
      parts.push_back(&placed);
    }
  }
  for (auto _ : state) {
    for (const Transform* part : parts) {
      if (drawn) {
        RigidMotion correction = part->DrawCorrection();
        benchmark::DoNotOptimize(correction.Apply(part->position()));
        benchmark::DoNotOptimize(correction.Apply(part->rotation()));
      } else {
        benchmark::DoNotOptimize(part->position());
        benchmark::DoNotOptimize(part->rotation());
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(parts.size()));
}
// Drawn or stepped, hulls moved by the last step or not.
BENCHMARK(PlacementOfTankParts)->Args({0, 0})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grombolt

BENCHMARK_MAIN();
