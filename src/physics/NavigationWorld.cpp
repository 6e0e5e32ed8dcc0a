/*
 * Plans paths and moves agents over Detour meshes built from the world's colliders. Impl holds two
 * separate sets of state: the mesh, query and crowd that agents share in the active scene, and the
 * meshes FindPath keeps for each scene, radius and climb. Enabled agents wait in a list until
 * JoinNewAgents enters them in the crowd; LateFrame then advances the crowd and writes position,
 * velocity and remaining distance back. EnsureMesh comes before joining, and a crowdIndex_ of -1
 * marks an agent that is not in the crowd.
 */
#include "physics/NavigationWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "physics/Collider.h"
#include "physics/NavMeshAgent.h"

namespace grombolt {
namespace {

constexpr int kMaxAgents = 128;
// The crowd is set up for agents up to this radius, so ParamsOf clamps larger ones to it.
constexpr float kMaxAgentRadius = 3;
// Half extents: the search for a destination reaches 2 to each side and 4 up and down.
const float kSearchBox[3] = {2, 4, 2};
constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolygons = 256;
constexpr int kMaxPathCorners = 64;
// How far beside the mesh a path's ends may lie: a tank's centre stands off the eroded mesh when
// it touches a wall.
constexpr float kPathEndReach = 2;
constexpr float kFarGoalReach = 12;

struct CrowdDeleter {
  void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

// Adds up horizontal distances from the agent through the corners the crowd currently knows: from
// (0, 0) by (3, 0) to (3, 4) gives 3 + 4 = 7. The crowd keeps only the next few corners, so this
// is the whole way only when the last of them is the path's end. Without corners it is 0.
float PathLength(const dtCrowdAgent& agent) {
  float length = 0;
  const float* from = agent.npos;
  for (int i = 0; i < agent.ncorners; ++i) {
    const float* to = &agent.cornerVerts[i * 3];
    length += std::hypot(to[0] - from[0], to[2] - from[2]);
    from = to;
  }
  return length;
}

bool StaticCollider(const Collider& collider) { return !collider.attachedRigidbody(); }

}  // namespace

float NavPath::Length() const {
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
  return length;
}

// A mesh made for path queries, with its own query object.
struct PathMesh {
  std::shared_ptr<dtNavMesh> mesh;
  // The query keeps a bare pointer to the mesh. Being declared after it, the query is destroyed
  // first.
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
};

struct NavigationWorld::Impl {
  std::map<std::string, std::shared_ptr<dtNavMesh>> cache;
  std::string sceneOfMesh;
  std::shared_ptr<dtNavMesh> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  std::vector<NavMeshAgent*> agents;
  std::map<std::tuple<std::string, float, float>, PathMesh> pathMeshes;

  // Detour reports success with polygon 0 when nothing lies in the box, so both are checked.
  bool Nearest(Vector3 point, const float* extents, dtPolyRef& polygon, float* nearest) const {
    if (!query) return false;
    dtQueryFilter filter;
    const float at[3] = {point.x, point.y, point.z};
    return dtStatusSucceed(query->findNearestPoly(at, extents, &filter, &polygon, nearest)) && polygon != 0;
  }
  dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent) const {
    dtCrowdAgentParams params{};
    params.radius = std::min(agent.radius, kMaxAgentRadius);
    params.height = agent.height;
    params.maxAcceleration = agent.acceleration;
    params.maxSpeed = agent.speed;
    // Both ranges grow with the agent: a radius of 0.5 gives 6 and 15.
    params.collisionQueryRange = params.radius * 12;
    params.pathOptimizationRange = params.radius * 30;
    params.separationWeight = 2;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 3;
    return params;
  }
};

NavigationWorld& NavigationWorld::Of(World& world) {
  // The system is added the first time a world is asked for it, and later calls find that one.
  if (auto* navigation = world.FindSystem<NavigationWorld>()) return *navigation;
  return world.AddSystem(std::make_unique<NavigationWorld>(world));
}

NavigationWorld::NavigationWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

// Defined here because the header only declares Impl, and destroying it needs the full type.
NavigationWorld::~NavigationWorld() = default;

// Every accepted collider goes in as its oriented box, spheres and capsules included, so the mesh
// keeps clear of their box corners too.
NavGeometry NavigationWorld::CollectGeometry(const std::function<bool(const Collider&)>& blocks) const {
  NavGeometry geometry;
  for (Collider* collider : world_.FindAll<Collider>()) {
    if (collider->isTrigger || !collider->isActiveAndEnabled() || !settings_.layers.Contains(collider->object().layer()) ||
        !blocks(*collider)) {
      continue;
    }
    const Transform& placement = collider->transform();
    Vector3 half = Vector3::Scale(collider->halfExtents(), placement.lossyScale());
    geometry.AddBox(placement.TransformPoint(collider->center), half, placement.right(), placement.up(),
                    placement.forward());
  }
  return geometry;
}

bool NavigationWorld::EnsureMesh() {
  SceneInstance* scene = world_.scenes().activeScene();
  std::string name = scene ? scene->name() : "";
  // The crowd is allocated even when the build fails, so a scene without a mesh is not built, and
  // warned about, again at each call while it stays active.
  if (impl_->crowd && impl_->sceneOfMesh == name) return impl_->mesh != nullptr;
  // The crowd these indexes belong to is about to be replaced; -1 makes JoinNewAgents enter the
  // agents in the new one.
  for (NavMeshAgent* agent : impl_->agents) agent->crowdIndex_ = -1;
  impl_->sceneOfMesh = name;
  auto& cached = impl_->cache[name];
  if (!cached) cached = NavMeshBuilder::Build(CollectGeometry(StaticCollider), settings_);
  // The cache shares ownership of each mesh, so the old query and crowd still point at a living
  // one while they are replaced below.
  impl_->mesh = cached;
  impl_->query.reset(dtAllocNavMeshQuery());
  impl_->crowd.reset(dtAllocCrowd());
  if (!impl_->mesh || dtStatusFailed(impl_->query->init(impl_->mesh.get(), kQueryNodes)) ||
      !impl_->crowd->init(kMaxAgents, kMaxAgentRadius, impl_->mesh.get())) {
    impl_->query.reset();
    return false;
  }
  return true;
}

bool NavigationWorld::SamplePosition(Vector3 point, float range, Vector3& onMesh) {
  if (!EnsureMesh()) return false;
  const float extents[3] = {range, range, range};
  dtPolyRef polygon = 0;
  float nearest[3];
  if (!impl_->Nearest(point, extents, polygon, nearest)) return false;
  onMesh = {nearest[0], nearest[1], nearest[2]};
  // The corner of the search box lies at range times the square root of 3, about 3.46 for a range
  // of 2. Detour picks polygons by their bounds, so the point found can lie outside the box; one
  // beyond that distance is refused.
  return (onMesh - point).magnitude() <= range * 1.7321f;
}

NavPath NavigationWorld::FindPath(Vector3 from, Vector3 to, const PathRules& rules) {
  SceneInstance* scene = world_.scenes().activeScene();
  // The reference stays in the map and is filled in below. A build that fails leaves the mesh
  // null, so the next query with the same key tries again.
  PathMesh& built = impl_->pathMeshes[{scene ? scene->name() : "", rules.radius, rules.maxClimb}];
  if (!built.mesh) {
    NavMeshSettings settings = settings_;
    settings.agentRadius = rules.radius;
    settings.maxClimb = rules.maxClimb;
    built.mesh = NavMeshBuilder::Build(CollectGeometry(rules.blocks ? rules.blocks : StaticCollider), settings);
    built.query.reset(dtAllocNavMeshQuery());
    if (!built.mesh || dtStatusFailed(built.query->init(built.mesh.get(), kQueryNodes))) built.query.reset();
  }
  NavPath path;
  if (!built.query) return path;
  const dtNavMeshQuery& query = *built.query;
  dtQueryFilter filter;
  // The mesh edge stands a radius away from the wall, so the search widens by it: a radius of 1.5
  // searches 3.5 to each side.
  const float reach[3] = {rules.radius + kPathEndReach, 4, rules.radius + kPathEndReach};
  const float start[3] = {from.x, from.y, from.z};
  const float goal[3] = {to.x, to.y, to.z};
  dtPolyRef startPolygon = 0;
  dtPolyRef goalPolygon = 0;
  float startPoint[3];
  float goalPoint[3];
  if (dtStatusFailed(query.findNearestPoly(start, reach, &filter, &startPolygon, startPoint)) || startPolygon == 0) return path;
  bool goalOnMesh = dtStatusSucceed(query.findNearestPoly(goal, reach, &filter, &goalPolygon, goalPoint)) && goalPolygon != 0;
  if (!goalOnMesh) {
    // A goal inside something solid: head for the mesh nearest to it.
    const float wide[3] = {kFarGoalReach, 4, kFarGoalReach};
    if (dtStatusFailed(query.findNearestPoly(goal, wide, &filter, &goalPolygon, goalPoint)) || goalPolygon == 0) return path;
  }
  dtPolyRef polygons[kMaxPathPolygons];
  int polygonCount = 0;
  dtStatus found = query.findPath(startPolygon, goalPolygon, startPoint, goalPoint, &filter, polygons, &polygonCount,
                                  kMaxPathPolygons);
  if (dtStatusFailed(found) || polygonCount == 0) return path;
  // Detour also succeeds when it can't reach the goal, flagging a partial result that ends as near
  // as it got. A way longer than the polygon buffer is cut off without that flag, which the
  // comparison of the last polygon catches.
  path.complete = goalOnMesh && !dtStatusDetail(found, DT_PARTIAL_RESULT) && polygons[polygonCount - 1] == goalPolygon;
  float end[3];
  if (path.complete) {
    std::copy(goalPoint, goalPoint + 3, end);
  } else if (dtStatusFailed(query.closestPointOnPoly(polygons[polygonCount - 1], goal, end, nullptr))) {
    return path;
  }
  float corners[kMaxPathCorners * 3];
  int cornerCount = 0;
  // Pulls the chain of polygons taut into corners, beginning with startPoint.
  if (dtStatusFailed(query.findStraightPath(startPoint, end, polygons, polygonCount, corners, nullptr, nullptr,
                                            &cornerCount, kMaxPathCorners))) {
    return path;
  }
  for (int i = 0; i < cornerCount; ++i) path.corners.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
  return path;
}

void NavigationWorld::ForgetPathMeshes() { impl_->pathMeshes.clear(); }

void NavigationWorld::AgentEnabled(NavMeshAgent& agent) {
  // An agent listed twice would be updated twice a frame.
  if (std::find(impl_->agents.begin(), impl_->agents.end(), &agent) == impl_->agents.end()) {
    impl_->agents.push_back(&agent);
  }
}

void NavigationWorld::AgentDisabled(NavMeshAgent& agent) {
  if (impl_->crowd && agent.crowdIndex_ >= 0) impl_->crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.velocity_ = {};
  std::erase(impl_->agents, &agent);
}

bool NavigationWorld::SetDestination(NavMeshAgent& agent, Vector3 target) {
  agent.destination_ = target;
  if (!EnsureMesh()) return false;
  // An agent enabled this frame may be given a destination before LateFrame has run, so it joins
  // now.
  JoinNewAgents();
  if (agent.crowdIndex_ < 0) return false;
  dtPolyRef polygon = 0;
  float nearest[3];
  if (!impl_->Nearest(target, kSearchBox, polygon, nearest)) return false;
  agent.hasPath_ = impl_->crowd->requestMoveTarget(agent.crowdIndex_, polygon, nearest);
  // The crowd plans the path during its update, so the length is unknown until LateFrame measures
  // it.
  agent.remainingDistance_ = std::numeric_limits<float>::infinity();
  return agent.hasPath_;
}

void NavigationWorld::ResetPath(NavMeshAgent& agent) {
  if (impl_->crowd && agent.crowdIndex_ >= 0) impl_->crowd->resetMoveTarget(agent.crowdIndex_);
  agent.hasPath_ = false;
  agent.remainingDistance_ = 0;
}

void NavigationWorld::Warp(NavMeshAgent& agent, Vector3 position) {
  // While in the crowd, the agent would be put back at its old place by the next LateFrame.
  // Leaving it makes JoinNewAgents enter the agent again at the new position, without a target.
  if (impl_->crowd && agent.crowdIndex_ >= 0) impl_->crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.hasPath_ = false;
  agent.transform().SetPosition(position);
}

void NavigationWorld::JoinNewAgents() {
  dtCrowd& crowd = *impl_->crowd;
  for (NavMeshAgent* agent : impl_->agents) {
    if (agent->crowdIndex_ < 0) {
      Vector3 p = agent->transform().position();
      const float at[3] = {p.x, p.y, p.z};
      dtCrowdAgentParams params = impl_->ParamsOf(*agent);
      // A negative index means no place was free among the 128; the agent stays outside and is
      // tried again at the next call.
      agent->crowdIndex_ = crowd.addAgent(at, &params);
      if (agent->crowdIndex_ < 0) Log::Warning("No room on the navigation mesh for " + agent->object().path());
    } else {
      dtCrowdAgentParams params = impl_->ParamsOf(*agent);
      crowd.updateAgentParameters(agent->crowdIndex_, &params);
    }
  }
}

void NavigationWorld::LateFrame() {
  if (impl_->agents.empty() || !EnsureMesh()) return;
  JoinNewAgents();
  dtCrowd& crowd = *impl_->crowd;
  crowd.update(world_.time().deltaTime(), nullptr);
  for (NavMeshAgent* agent : impl_->agents) {
    if (agent->crowdIndex_ < 0) continue;
    const dtCrowdAgent* state = crowd.getAgent(agent->crowdIndex_);
    agent->transform().SetPosition({state->npos[0], state->npos[1], state->npos[2]});
    agent->velocity_ = {state->vel[0], state->vel[1], state->vel[2]};
    if (!agent->hasPath_) continue;
    agent->remainingDistance_ = PathLength(*state);
    // No corners also measure as 0, so ncorners must be positive, and the end flag rules out a
    // short list that stops at a corner midway.
    if (agent->remainingDistance_ <= agent->stoppingDistance && state->ncorners > 0 &&
        (state->cornerFlags[state->ncorners - 1] & DT_STRAIGHTPATH_END)) {
      ResetPath(*agent);
      // ResetPath has set the distance to 0; this restores what is really left, such as 0.3 for a
      // stopping distance of 0.5.
      agent->remainingDistance_ = PathLength(*state);
      // Arrived: stand still at once rather than coasting on past the stopping distance.
      dtCrowdAgent* editable = crowd.getEditableAgent(agent->crowdIndex_);
      // The crowd derives nvel from dvel and steers vel towards nvel, so all three are cleared.
      std::fill(editable->vel, editable->vel + 3, 0.0f);
      std::fill(editable->nvel, editable->nvel + 3, 0.0f);
      std::fill(editable->dvel, editable->dvel + 3, 0.0f);
      agent->velocity_ = {};
    }
  }
}

}  // namespace grombolt
