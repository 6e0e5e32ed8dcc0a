#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>
#include <vector>

#include "media/Media.h"
#include "media/MediaComponents.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/schema.h"
#include "platform/ui.h"

// Frames of a full battle as the player sees it, drawn by the real renderer into a real window
// (run under xvfb-run -a without a display): the cost of a frame, its draw calls and the memory of
// the process.

namespace grombolt {
namespace {

constexpr int kTiles = 600;
constexpr int kTanks = 60;
constexpr int kShots = 400;
constexpr double kFrame = 1.0 / 60;
constexpr Vector3 kShotVelocity{3, 0, 0};

// Moves its object in each physics step and records the step as physics does for the bodies it
// moves, so that the object is drawn between steps.
class SteppedMover : public Component {
 public:
  void PhysicsStep() override {
    Vector3 from = transform().position();
    transform().Translate(kShotVelocity * time().deltaTime());
    transform().RecordStep(from, transform().rotation());
  }
};

MeshRenderer& AddMesh(World& world, const std::string& name, const std::string& mesh, const std::string& material,
                      Vector3 position, Vector3 scale, Transform* parent = nullptr) {
  Object& object = world.CreateObject(name, parent);
  object.transform().SetLocalPosition(position);
  object.transform().SetLocalScale(scale);
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.materialName = material;
  return renderer;
}

Object& AddTank(World& world, Vector3 position, const std::string& paint) {
  Object& tank = world.CreateObject("Tank");
  tank.transform().SetPosition(position);
  AddMesh(world, "Hull", "Box", paint, {0, 0.45f, 0}, {1.6f, 0.5f, 1.2f}, &tank.transform());
  for (float side : {-0.65f, 0.65f}) AddMesh(world, "Track", "Box", "Stone", {0, 0.3f, side}, {1.8f, 0.45f, 0.35f}, &tank.transform());
  Object& turret = AddMesh(world, "Turret", "Cylinder", paint, {0, 0.85f, 0}, {0.8f, 0.2f, 0.8f}, &tank.transform()).object();
  AddMesh(world, "Barrel", "Capsule", "Steel", {0, 0, 0.7f}, {0.2f, 0.5f, 0.2f}, &turret.transform())
      .object()
      .transform()
      .SetLocalEulerAngles({90, 0, 0});
  return tank;
}

// Walls of tiles round the arena and blocks inside it, the tanks spread over it and the shots
// flying between them, under the battle's camera and a small interface. The shots it answers are
// moved by the frame loop; with `movedByPhysics` the tanks and shots move in physics steps instead,
// as rigid bodies do, and are drawn between the steps.
std::vector<Transform*> BuildBattle(World& world, bool movedByPhysics) {
  Object& camera = world.CreateObject("Camera");
  camera.transform().SetPosition({22.8f, 50.8f, 0});
  camera.transform().SetEulerAngles({60, -90, 0});
  camera.AddComponent<Camera>().fieldOfView = 40;
  world.CreateObject("Sun").AddComponent<Light>().transform().SetEulerAngles({55, -40, 0});
  AddMesh(world, "Ground", "Plane", "Ground", {}, {7, 1, 5}).castShadows = false;
  Random random(7);
  for (int i = 0; i < kTiles; ++i) {
    Vector3 at{random.Range(-30.0f, 30.0f), 0.5f, random.Range(-22.0f, 22.0f)};
    AddMesh(world, "Tile", "Box", i % 3 == 0 ? "Sand" : "Stone", at, {1, 1, 1});
  }
  for (int i = 0; i < kTanks; ++i) {
    Object& tank = AddTank(world, {random.Range(-26.0f, 26.0f), 0, random.Range(-18.0f, 18.0f)}, i == 0 ? "Steel" : "Marker");
    if (movedByPhysics) tank.AddComponent<SteppedMover>();
  }
  std::vector<Transform*> shots;
  for (int i = 0; i < kShots; ++i) {
    Vector3 at{random.Range(-26.0f, 26.0f), 0.8f, random.Range(-18.0f, 18.0f)};
    Object& shot = AddMesh(world, "Shot", "Sphere", "Gem", at, {0.3f, 0.3f, 0.3f}).object();
    if (movedByPhysics) {
      shot.AddComponent<SteppedMover>();
    } else {
      shots.push_back(&shot.transform());
    }
  }
  Object& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<RectTransform>();
  Object& health = world.CreateObject("Health", &canvas.transform());
  health.AddComponent<RectTransform>().sizeDelta = {600, 40};
  health.AddComponent<Image>().fillMethod = FillMethod::Horizontal;
  Object& label = world.CreateObject("Label", &canvas.transform());
  label.AddComponent<RectTransform>().sizeDelta = {400, 80};
  label.AddComponent<Text>().text = "Level 1.3";
  return shots;
}

long MaxResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_BattleFrame(benchmark::State& state) {
  WorldSettings settings;
  settings.contentFolder = BENCH_CONTENT_DIR;
  World world(std::move(settings));
  RegisterMediaComponents(world.registry());
  MediaOptions options;
  options.width = static_cast<int>(state.range(0));
  options.height = static_cast<int>(state.range(1));
  options.vsync = false;
  options.fontFolder = BENCH_FONT_DIR;
  Media::Install(world, options);
  Quality::Of(world).SetLevel(static_cast<int>(state.range(2)));
  std::vector<Transform*> shots = BuildBattle(world, state.range(3) != 0);
  world.Step(kFrame);
  if (Media::LastFrameDrawCalls(world) == 0) {
    state.SkipWithError("no window to draw in: run under xvfb-run -a");
    return;
  }
  for (auto _ : state) {
    // The shots move every frame, as in a battle.
    for (Transform* shot : shots) shot->Translate(kShotVelocity * static_cast<float>(kFrame));
    world.Step(kFrame);
  }
  state.counters["drawCalls"] = Media::LastFrameDrawCalls(world);
  state.counters["maxRssMiB"] = static_cast<double>(MaxResidentKilobytes()) / 1024;
}
// Width, height, quality level, whether tanks and shots move in physics steps.
BENCHMARK(BM_BattleFrame)
    ->Args({1280, 720, 2, 0})
    ->Args({1920, 1080, 2, 0})
    ->Args({1920, 1080, 2, 1})
    ->Args({1920, 1080, 0, 0})
    ->Args({1920, 1080, 4, 0})
    ->Args({1920, 1080, 5, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace grombolt

BENCHMARK_MAIN();
