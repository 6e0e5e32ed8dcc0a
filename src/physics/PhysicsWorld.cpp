/*
 * Matches the colliders of a World to Bullet bodies, steps them, and answers ray and overlap
 * queries. Changed colliders are only queued; the next step or Synchronize empties the queue,
 * finds the body each one should be on, then rebuilds the bodies marked for it. A step goes on to
 * pull placements from the objects, simulate, push the results back and report contacts. Queries
 * synchronise first, so they see colliders that arrived since the last step. One list owns the
 * bodies, while components and the rigid body map hold plain pointers into it.
 */
#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <unordered_map>

#include "engine/World.h"
#include "physics/BulletConvert.h"
#include "physics/Collider.h"
#include "physics/ContactTracker.h"
#include "physics/ContinuousSweep.h"
#include "physics/LayerFilter.h"
#include "physics/PhysicsBody.h"
#include "physics/Rigidbody.h"

namespace grombolt {
namespace {

// Rays of unbounded length are cut here, well beyond any arena.
constexpr float kLongestRay = 10000;

// The walk does not stop at a nested rigid body, so that one's colliders are found too; resolving
// them again changes nothing while their body still fits.
void CollectColliders(Object& object, std::vector<Collider*>& found) {
  for (Collider* collider : object.GetComponents<Collider>()) found.push_back(collider);
  for (Transform* child : object.transform().children()) CollectColliders(child->object(), found);
}

// Every hit along a ray on the masked layers; Bullet's own callbacks keep only one per body.
class AllHitsCallback : public btCollisionWorld::RayResultCallback {
 public:
  AllHitsCallback(btVector3 from, btVector3 to, LayerMask mask) : from_(from), to_(to), mask_(mask) {}

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const auto* body = static_cast<const PhysicsBody*>(result.m_collisionObject->getUserPointer());
    // For a child of a compound shape, Bullet reports the child's index in m_triangleIndex.
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
    Collider* collider = body ? body->ColliderAt(child) : nullptr;
    if (!collider || !mask_.Contains(collider->object().layer())) return 1;
    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    float length = (to_ - from_).length();
    RaycastHit hit;
    hit.collider = collider;
    hit.rigidbody = collider->attachedRigidbody();
    hit.object = &collider->bodyObject();
    hit.point = FromBullet(from_.lerp(to_, result.m_hitFraction));
    hit.normal = FromBullet(normal.normalized());
    // A fraction of 0.25 on a ray 40 long is a distance of 10.
    hit.distance = result.m_hitFraction * length;
    hits.push_back(hit);
    m_collisionObject = result.m_collisionObject;
    return 1;  // keep going: every hit is wanted
  }

  std::vector<RaycastHit> hits;

 private:
  btVector3 from_;
  btVector3 to_;
  LayerMask mask_;
};

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCallback(const btCollisionObject& probe, LayerMask mask) : probe_(probe), mask_(mask) {}

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    // A positive distance is a gap between the shapes; exactly 0 counts as touching.
    if (point.getDistance() > 0) return 0;
    // The probe may be on either side of the pair, and the child index must come from the other
    // side.
    bool probeFirst = a->getCollisionObject() == &probe_;
    const btCollisionObject* other = probeFirst ? b->getCollisionObject() : a->getCollisionObject();
    const auto* body = static_cast<const PhysicsBody*>(other->getUserPointer());
    Collider* collider = body ? body->ColliderAt(probeFirst ? indexB : indexA) : nullptr;
    if (collider && mask_.Contains(collider->object().layer()) &&
        std::find(found.begin(), found.end(), collider) == found.end()) {
      found.push_back(collider);
    }
    return 0;
  }

  std::vector<Collider*> found;

 private:
  const btCollisionObject& probe_;
  LayerMask mask_;
};

}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(World& owner)
      : world(owner),
        dispatcher(&configuration),
        dynamics(&dispatcher, &broadphase, &solver, &configuration),
        filter(owner.project()) {
    dynamics.setGravity({0, -9.81f, 0});
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    // Static bodies are refreshed by hand when their objects move.
    dynamics.setForceUpdateAllAabbs(false);
  }
  // Bodies refer to the dynamics world, so they go first, while it and the other members still
  // exist.
  ~Impl() {
    bodies.clear();
  }

  PhysicsBody& MakeBody(Object& owner, Rigidbody* rigidbody, const Collider* sole) {
    bodies.push_back(std::make_unique<PhysicsBody>(dynamics, owner, rigidbody, sole));
    return *bodies.back();
  }
  // A trigger's body also names the rigid body that carries it, so without the sole() test
  // destroying a trigger would unmap its carrier's solid body.
  void DestroyBody(PhysicsBody* body) {
    if (body->rigidbody() && !body->sole()) byRigidbody.erase(body->rigidbody());
    std::erase_if(bodies, [body](const auto& b) { return b.get() == body; });
  }
  PhysicsBody& BodyOf(Rigidbody& rigidbody) {
    PhysicsBody*& body = byRigidbody[&rigidbody];
    if (!body) {
      body = &MakeBody(rigidbody.object(), &rigidbody, nullptr);
      rigidbody.body_ = body;
    }
    return *body;
  }
  PhysicsBody* WantedBody(Collider& collider) {
    if (!collider.isActiveAndEnabled() || collider.object().isDestroying()) return nullptr;
    Rigidbody* rigidbody = collider.attachedRigidbody();
    if (!collider.isTrigger && rigidbody) return &BodyOf(*rigidbody);
    // Triggers and lone static colliders have a body of their own; a trigger still reports the
    // rigid body that carries it.
    Rigidbody* carrier = collider.isTrigger ? rigidbody : nullptr;
    PhysicsBody* current = collider.body_;
    // The trigger flag needs its own test: a static collider with no rigid body that becomes a
    // trigger still has the same sole and a null carrier.
    bool fits = current && current->sole() == &collider && current->rigidbody() == carrier &&
                current->isTrigger() == collider.isTrigger;
    return fits ? current : &MakeBody(collider.object(), carrier, &collider);
  }
  void Resolve(Collider& collider) {
    PhysicsBody* old = collider.body_;
    PhysicsBody* wanted = WantedBody(collider);
    if (wanted == old) return;
    if (old) Release(collider, *old);
    if (wanted) wanted->Attach(collider);
  }
  // Detaching comes first because a collider's own body is then freed. A rigid body's shared body
  // stays, even with no colliders left, until RigidbodyGone.
  void Release(Collider& collider, PhysicsBody& body) {
    body.Detach(collider);
    if (body.sole()) DestroyBody(&body);
  }
  void ResolveDirty() {
    // Taking the list first lets a collider queued during the loop wait for the next run instead
    // of changing the vector being walked.
    auto dirty = std::move(dirtyColliders);
    dirtyColliders.clear();
    for (auto& collider : dirty) {
      if (collider) Resolve(*collider);
    }
    for (auto& body : bodies) {
      if (body->needsRebuild()) body->Rebuild();
    }
  }
  void PullPlacements(float step) {
    for (auto& body : bodies) body->PullPlacement(step);
  }

  World& world;
  // The dynamics world is given the addresses of the configuration, dispatcher, broadphase and
  // solver, so they are declared before it: built earlier and destroyed later.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics;
  LayerFilter filter;
  std::vector<std::unique_ptr<PhysicsBody>> bodies;
  std::unordered_map<const Rigidbody*, PhysicsBody*> byRigidbody;
  std::vector<Ref<Collider>> dirtyColliders;
  ContactTracker contacts;
  ContinuousSweep sweep;
  std::uint64_t placementsPulledInFrame = 0;
};

PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (auto* physics = world.FindSystem<PhysicsWorld>()) return *physics;
  return world.AddSystem(std::make_unique<PhysicsWorld>(world));
}

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::ColliderChanged(Collider& collider) { impl_->dirtyColliders.emplace_back(&collider); }

// Unlike a change, this acts at once, since the body must not keep a pointer to a collider that is
// going away.
void PhysicsWorld::ColliderGone(Collider& collider) {
  if (collider.body_) impl_->Release(collider, *collider.body_);
}

// A rigid body that comes or goes can change the home of any collider at or below it, so they are
// all queued.
void PhysicsWorld::RigidbodyChanged(Rigidbody& rigidbody) {
  std::vector<Collider*> colliders;
  CollectColliders(rigidbody.object(), colliders);
  for (Collider* collider : colliders) ColliderChanged(*collider);
  if (rigidbody.body_) rigidbody.body_->MarkForRebuild();
}

void PhysicsWorld::RigidbodyGone(Rigidbody& rigidbody) {
  RigidbodyChanged(rigidbody);
  auto found = impl_->byRigidbody.find(&rigidbody);
  if (found == impl_->byRigidbody.end()) return;
  // Its colliders find new homes at the next synchronisation.
  impl_->DestroyBody(found->second);
  rigidbody.body_ = nullptr;
}

void PhysicsWorld::Synchronize() {
  impl_->ResolveDirty();
  const Time& time = impl_->world.time();
  // The stamp changes with the frame and the step: frame 2 after 5 steps gives 2000011. Queries
  // under one stamp pull placements once, so an object moved after the first is picked up at the
  // next stamp or step.
  std::uint64_t stamp = time.frameCount() * 1000003 + time.physicsStepCount();
  if (stamp == impl_->placementsPulledInFrame) return;
  impl_->placementsPulledInFrame = stamp;
  impl_->PullPlacements(0);
}

void PhysicsWorld::PhysicsStep(float step) {
  impl_->ResolveDirty();
  impl_->PullPlacements(step);
  impl_->sweep.Begin(impl_->bodies);
  // With 0 substeps Bullet advances once by exactly this step, with no leftover time carried to
  // the next call.
  impl_->dynamics.stepSimulation(step, 0, step);
  impl_->sweep.End(impl_->dynamics);
  for (auto& body : impl_->bodies) body->PushPlacement();
  // Contacts go out last, so components that hear of them find their objects at this step's
  // placements.
  impl_->contacts.Collect(impl_->dispatcher);
  impl_->contacts.Dispatch();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask) {
  Vector3 unit = direction.normalized();
  // The distance test is written as a negation so that NaN is refused as well.
  if (unit == Vector3::zero() || !(maxDistance > 0)) return {};
  Synchronize();
  btVector3 from = ToBullet(origin);
  btVector3 to = ToBullet(origin + unit * std::min(maxDistance, kLongestRay));
  AllHitsCallback callback(from, to, mask);
  impl_->dynamics.rayTest(from, to, callback);
  // Bullet reports hits in no promised order, while Raycast relies on the nearest being first.
  std::sort(callback.hits.begin(), callback.hits.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return callback.hits;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
  auto hits = RaycastAll(origin, direction, maxDistance, mask);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

// The setting applies to whole bodies, so it also covers the other solid colliders that share
// them; two colliders on one body need none.
void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  Synchronize();
  if (!a.body_ || !b.body_ || a.body_ == b.body_) return;
  btRigidBody& first = a.body_->body();
  btRigidBody& second = b.body_->body();
  first.setIgnoreCollisionCheck(&second, ignore);
  second.setIgnoreCollisionCheck(&first, ignore);
  // A pair already touching keeps its contact points until the pair itself goes.
  if (ignore && first.getBroadphaseHandle() && second.getBroadphaseHandle()) {
    impl_->dynamics.getPairCache()->removeOverlappingPair(first.getBroadphaseHandle(), second.getBroadphaseHandle(),
                                                          &impl_->dispatcher);
  }
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask mask) {
  if (!(radius > 0)) return {};
  Synchronize();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
  OverlapCallback callback(probe, mask);
  impl_->dynamics.contactTest(&probe, callback);
  return callback.found;
}

Vector3 PhysicsWorld::gravity() const { return FromBullet(impl_->dynamics.getGravity()); }

void PhysicsWorld::SetGravity(Vector3 gravity) { impl_->dynamics.setGravity(ToBullet(gravity)); }

// The list can also hold bodies that are outside the simulation, so its size alone could be too
// high.
std::size_t PhysicsWorld::bodyCount() const {
  return static_cast<std::size_t>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(),
                                                [](const auto& body) { return body->inWorld(); }));
}

}  // namespace grombolt
