#include "physics/ContinuousSweep.h"

#include <algorithm>
#include <optional>

#include "physics/PhysicsBody.h"

namespace grombolt {
namespace {

// A body brought back stays this far into what it hit, so that the next step surely finds the
// contact: merely touching, the two may not even be paired yet.
constexpr float kOverlap = 0.01f;
// Paths shorter than this are a body at rest.
constexpr float kStill = 1e-6f;
// Faces met at a flatter angle (the cosine between the path and the face's normal) count as met at
// this one, so that a body brought back to a glancing face is not brought back far along its path.
constexpr float kFlattestHit = 0.5f;

// Only what the body would collide with stops a trace: the layer table, pairs told to ignore each
// other and triggers all count as they do for contacts.
template <class Closest>
class PathCallback : public Closest {
 public:
  PathCallback(const btVector3& from, const btVector3& to, btRigidBody& body, btDiscreteDynamicsWorld& dynamics)
      : Closest(from, to), body_(body), dynamics_(dynamics) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (other == &body_ || !other->hasContactResponse()) return false;
    btOverlappingPairCache* pairs = dynamics_.getPairCache();
    if (pairs->getOverlapFilterCallback() &&
        !pairs->getOverlapFilterCallback()->needBroadphaseCollision(body_.getBroadphaseHandle(), proxy)) {
      return false;
    }
    return dynamics_.getDispatcher()->needsCollision(&body_, other);
  }

 private:
  btRigidBody& body_;
  btDiscreteDynamicsWorld& dynamics_;
};

// The sphere's sweep leaves what it already touches where it starts to the contacts: a body
// sliding along a wall, or just bounced off one, would otherwise be held where it is.
class SphereCallback : public PathCallback<btCollisionWorld::ClosestConvexResultCallback> {
 public:
  using PathCallback::PathCallback;

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    if (result.m_hitFraction <= 0) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }
};

float Facing(const btVector3& direction, const btVector3& normal) {
  return std::max(-direction.dot(normal.normalized()), kFlattestHit);
}

}  // namespace

void ContinuousSweep::Begin(const std::vector<std::unique_ptr<PhysicsBody>>& bodies) {
  starts_.clear();
  for (const auto& body : bodies) {
    if (body->sweeps()) starts_.push_back({body.get(), body->body().getWorldTransform().getOrigin()});
  }
}

void ContinuousSweep::End(btDiscreteDynamicsWorld& dynamics) {
  for (const Start& start : starts_) Sweep(dynamics, start);
  starts_.clear();
}

// Both traces answer how far along its path the body's surface, pressed a little in, meets what it
// hit. The centre line finds the faces straight ahead; the library's sphere sweep now and then
// misses a wide face, but it alone finds a wall's end or corner that only the body's edge crosses.
std::optional<float> ContinuousSweep::CentreTouch(btDiscreteDynamicsWorld& dynamics, const Start& start,
                                                  const btVector3& direction, float length) {
  float radius = start.body->sweepRadius();
  // Long enough to find a face the body's front reached this step.
  btVector3 reach = start.origin + direction * (length + radius / kFlattestHit);
  PathCallback<btCollisionWorld::ClosestRayResultCallback> callback(start.origin, reach, start.body->body(), dynamics);
  dynamics.rayTest(start.origin, reach, callback);
  if (!callback.hasHit()) return std::nullopt;
  float hit = callback.m_closestHitFraction * (reach - start.origin).length();
  return std::max(0.0f, hit - (radius - kOverlap) / Facing(direction, callback.m_hitNormalWorld));
}

std::optional<float> ContinuousSweep::SphereTouch(btDiscreteDynamicsWorld& dynamics, const Start& start,
                                                  const btTransform& end, const btVector3& direction, float length) {
  btSphereShape sphere(start.body->sweepRadius());
  btTransform from(end.getBasis(), start.origin);
  SphereCallback callback(start.origin, end.getOrigin(), start.body->body(), dynamics);
  dynamics.convexSweepTest(&sphere, from, end, callback);
  if (!callback.hasHit()) return std::nullopt;
  return callback.m_closestHitFraction * length + kOverlap / Facing(direction, callback.m_hitNormalWorld);
}

void ContinuousSweep::Sweep(btDiscreteDynamicsWorld& dynamics, const Start& start) {
  btRigidBody& body = start.body->body();
  btTransform placement = body.getWorldTransform();
  btVector3 path = placement.getOrigin() - start.origin;
  float length = path.length();
  if (length < kStill) return;
  btVector3 direction = path / length;
  float touching = length;
  if (auto centre = CentreTouch(dynamics, start, direction, length)) touching = std::min(touching, *centre);
  if (auto sphere = SphereTouch(dynamics, start, placement, direction, length)) touching = std::min(touching, *sphere);
  if (touching >= length) return;
  placement.setOrigin(start.origin + direction * touching);
  body.setWorldTransform(placement);
  body.setInterpolationWorldTransform(placement);
  dynamics.updateSingleAabb(&body);
}

}  // namespace grombolt
