/*
 * Answers Bullet's broadphase for a candidate pair by following each proxy's collision object to
 * the PhysicsBody in its user pointer, then comparing rigidbody, kind and layer.
 */
#include "physics/LayerFilter.h"

#include "engine/ProjectSettings.h"
#include "physics/PhysicsBody.h"

namespace grombolt {
namespace {

const PhysicsBody* BodyOf(const btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return object ? static_cast<const PhysicsBody*>(object->getUserPointer()) : nullptr;
}

}  // namespace

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const PhysicsBody* a = BodyOf(proxy0);
  const PhysicsBody* b = BodyOf(proxy1);
  // An object without a user pointer has no layer to look up, so it meets everything.
  if (!a || !b) return true;
  if (a->rigidbody() && a->rigidbody() == b->rigidbody()) return false;
  if (a->kind() == PhysicsBody::Kind::Static && b->kind() == PhysicsBody::Kind::Static) return false;
  return project_.LayersCollide(a->layer(), b->layer());
}

}  // namespace grombolt
