#include "physics/ContinuousSweep.h"

#include "physics/PhysicsBody.h"

namespace grombolt {
namespace {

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
  float radius = start.body->sweepRadius();
  // A body that moved less than its own size met whatever lies in its way.
  if (path.length() <= radius) return;
  PathCallback callback(start.origin, placement.getOrigin(), body, dynamics);
  dynamics.rayTest(start.origin, placement.getOrigin(), callback);
  if (!callback.hasHit()) return;
  float touching = std::max(0.0f, callback.m_closestHitFraction * path.length() - radius);
  placement.setOrigin(start.origin + path.normalized() * touching);
  body.setWorldTransform(placement);
  body.setInterpolationWorldTransform(placement);
  dynamics.updateSingleAabb(&body);
}

}  // namespace grombolt
