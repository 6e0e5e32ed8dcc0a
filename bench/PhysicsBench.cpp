/*
 * Compares the cost of a 0.02 s physics step in the engine with the same step in a bare Bullet
 * world, and separately times a navigation mesh build. Both arenas take their positions and
 * velocities from one seeded layout function, so a change to a seed, count, height or speed on one
 * side has to be made on the other too. Each arena takes one step before its timed loop, which
 * keeps first-step work out of the figures.
 */
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>


#include "physics/PhysicsComponents.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/schema.h"

namespace grombolt {
namespace {

// The arena of the measurement: a floor, 300 static tiles, 60 tanks and 400 shots in flight.
constexpr int kTiles = 300;
constexpr int kTanks = 60;
constexpr int kShots = 400;
constexpr float kStep = 0.02f;

struct Placement {
  Vector3 position;
  Vector3 velocity;
};

// The same pseudo-random layout for both sides of the comparison.
std::vector<Placement> Layout(int count, std::uint64_t seed, float height, float speed) {
  Random random(seed);
  std::vector<Placement> placements;
  for (int i = 0; i < count; ++i) {
    // Braced lists are evaluated left to right, so the draws come in a fixed order: position x,
    // position z, velocity x, velocity z. As plain function arguments their order would be up to
    // the compiler. A speed of 0 gives bodies at rest.
    placements.push_back({{random.Range(-28.0f, 28.0f), height, random.Range(-18.0f, 18.0f)},
                          {random.Range(-speed, speed), 0, random.Range(-speed, speed)}});
  }
  return placements;
}

// Counts contacts the way game components would receive them.
class ContactCounter : public Component {
 public:
  void ContactBegin(const Contact&) override { ++contacts; }
  int contacts = 0;
};

std::unique_ptr<World> MakeArena() {
  WorldSettings settings;
  settings.project = ProjectSettings::Parse(R"({"layers": ["Default"]})", "bench");
  auto world = std::make_unique<World>(settings);
  RegisterPhysicsComponents(world->registry());
  Object& floor = world->CreateObject("Floor");
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().size = {64, 1, 44};
  for (const Placement& p : Layout(kTiles, 1, 0.5f, 0)) {
    Object& tile = world->CreateObject("Tile");
    tile.transform().SetPosition(p.position);
    tile.AddComponent<BoxCollider>().size = {2, 1, 2};
  }
  // Shots fly without gravity and with continuous collision, tanks the other way round. Both may
  // turn about the y axis only. The returned pointer is kept so that the velocity can be set
  // later.
  auto addBody = [&](const Placement& p, bool shot) {
    Object& object = world->CreateObject(shot ? "Shot" : "Tank");
    object.transform().SetPosition(p.position);
    if (shot) {
      object.AddComponent<SphereCollider>().radius = 0.15f;
    } else {
      object.AddComponent<BoxCollider>().size = {1.6f, 0.8f, 1.2f};
    }
    auto& body = object.AddComponent<Rigidbody>();
    body.useGravity = !shot;
    body.continuousCollision = shot;
    body.freezeRotationX = body.freezeRotationZ = true;
    object.AddComponent<ContactCounter>();
    return &body;
  };
  std::vector<std::pair<Rigidbody*, Vector3>> moving;
  for (const Placement& p : Layout(kTanks, 2, 0.45f, 3)) moving.emplace_back(addBody(p, false), p.velocity);
  // At height 0.6 and radius 0.15 a shot spans 0.45 to 0.75, below the tile tops at 1, so shots do
  // run into tiles.
  for (const Placement& p : Layout(kShots, 3, 0.6f, 30)) moving.emplace_back(addBody(p, true), p.velocity);
  world->Step(kStep);
  // Velocities are set after the first step, so the timed loop starts with the bodies moving.
  for (auto& [body, velocity] : moving) body->SetVelocity(velocity);
  return world;
}

void EngineArenaStep(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  auto world = MakeArena();
  for (auto _ : state) world->Step(kStep);  // one frame of exactly one fixed step
  state.counters["bodies"] = static_cast<double>(PhysicsWorld::Of(*world).bodyCount());
}
BENCHMARK(EngineArenaStep)->Unit(benchmark::kMicrosecond);

// The same bodies in a bare Bullet world, with no engine around them.
struct BareArena {
  // Declaration order matters: the world holds pointers to the four objects above it, so it must
  // be built after them and destroyed before them. Bodies come after shapes for the same reason.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  BareArena() {
    world.setGravity({0, -9.81f, 0});
    // Bullet's box takes half extents, so the engine's 64 by 1 by 44 floor is 32, 0.5, 22 here.
    // Its top lies at height 0.
    Add(std::make_unique<btBoxShape>(btVector3(32, 0.5f, 22)), {0, -0.5f, 0}, {}, 0, false);
    for (const Placement& p : Layout(kTiles, 1, 0.5f, 0)) Add(std::make_unique<btBoxShape>(btVector3(1, 0.5f, 1)), p.position, {}, 0, false);
    for (const Placement& p : Layout(kTanks, 2, 0.45f, 3)) Add(std::make_unique<btBoxShape>(btVector3(0.8f, 0.4f, 0.6f)), p.position, p.velocity, 1, false);
    for (const Placement& p : Layout(kShots, 3, 0.6f, 30)) Add(std::make_unique<btSphereShape>(0.15f), p.position, p.velocity, 1, true);
  }
  ~BareArena() {
    // The world keeps raw pointers to the bodies, so they are taken out before the vector frees
    // them.
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }
  void Add(std::unique_ptr<btCollisionShape> shape, Vector3 at, Vector3 velocity, float mass, bool shot) {
    btVector3 inertia(0, 0, 0);
    // Mass 0 makes a static body, which needs no inertia. A moving one left with zero inertia
    // would not rotate on impact.
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform.setOrigin({at.x, at.y, at.z});
    auto body = std::make_unique<btRigidBody>(info);
    body->setLinearVelocity({velocity.x, velocity.y, velocity.z});
    if (shot) {
      body->setGravity({0, 0, 0});
      // Without this flag, adding the body to the world below would overwrite its zero gravity
      // with the world's.
      body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      // At 30 units a second a shot covers 0.6 in one step, four times its radius, and could pass
      // through thin things. Moving more than 0.15 in a step turns on the sweep.
      body->setCcdMotionThreshold(0.15f);
      body->setCcdSweptSphereRadius(0.12f);
    }
    // Bodies that come to rest would otherwise fall asleep, and the step would get cheaper as the
    // run goes on.
    if (mass > 0) body->forceActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get());
    shapes.push_back(std::move(shape));
    bodies.push_back(std::move(body));
  }
};

void BareBulletArenaStep(benchmark::State& state) {
  BareArena arena;
  // With 0 substeps allowed, Bullet advances by exactly the time given, so each call is one step
  // of 0.02 s.
  arena.world.stepSimulation(kStep, 0, kStep);
  for (auto _ : state) arena.world.stepSimulation(kStep, 0, kStep);
}
BENCHMARK(BareBulletArenaStep)->Unit(benchmark::kMicrosecond);

void NavMeshBuildOfAnArena(benchmark::State& state) {
  NavGeometry geometry;
  geometry.AddBox({0, -0.5f, 0}, {30, 0.5f, 20}, Vector3::right(), Vector3::up(), Vector3::forward());
  for (const Placement& p : Layout(static_cast<int>(state.range(0)), 4, 1, 0)) {
    geometry.AddBox(p.position, {1, 1, 1}, Vector3::right(), Vector3::up(), Vector3::forward());
  }
  // The geometry is gathered once, outside the loop, so only the build from it is timed.
  for (auto _ : state) benchmark::DoNotOptimize(NavMeshBuilder::Build(geometry, NavMeshSettings{}));
}
BENCHMARK(NavMeshBuildOfAnArena)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace grombolt

BENCHMARK_MAIN();
