#include "physics/ContinuousSweep.h"

#include "physics/PhysicsBody.h"

namespace grombolt {
namespace {

// A body brought back stays this far into what it hit, so that the next step surely finds the
// contact: merely touching, the two may not even be paired yet.
constexpr float kOverlap = 0.01f;
// Paths shorter than this are a body at rest.
constexpr float kStill = 1e-6f;
// Faces met at a flatter angle (the cosine between the path and the face's normal) are left to the
// contacts: the body slides along them rather than into them.
constexpr float kFlattestHit = 0.5f;

// The nearest solid thing on a body's path that the body would collide with: the layer table,
// pairs told to ignore each other and triggers all count as they do for contacts.
class PathCallback : public btCollisionWorld::ClosestRayResultCallback {
 public:
  PathCallback(const btVector3& from, const btVector3& to, btRigidBody& body, btDiscreteDynamicsWorld& dynamics)
      : ClosestRayResultCallback(from, to), body_(body), dynamics_(dynamics) {}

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

void ContinuousSweep::Sweep(btDiscreteDynamicsWorld& dynamics, const Start& start) {
  btRigidBody& body = start.body->body();
  btTransform placement = body.getWorldTransform();
  btVector3 path = placement.getOrigin() - start.origin;
  float length = path.length();
  if (length < kStill) return;
  btVector3 direction = path / length;
  float radius = start.body->sweepRadius();
  // The centre's line, long enough to find a face the body's front reached this step.
  btVector3 reach = start.origin + direction * (length + radius / kFlattestHit);
  PathCallback callback(start.origin, reach, body, dynamics);
  dynamics.rayTest(start.origin, reach, callback);
  if (!callback.hasHit()) return;
  // Where the body's surface, not its centre, meets the face's plane.
  float facing = std::max(-direction.dot(callback.m_hitNormalWorld.normalized()), kFlattestHit);
  float touching = callback.m_closestHitFraction * (reach - start.origin).length() - (radius - kOverlap) / facing;
  if (touching >= length) return;
  placement.setOrigin(start.origin + direction * std::max(0.0f, touching));
  body.setWorldTransform(placement);
  body.setInterpolationWorldTransform(placement);
  dynamics.updateSingleAabb(&body);
}

}  // namespace grombolt
