/*
 * Picks one random direction at start, pushes each rigid body below the object along it, and
 * schedules the whole figure's removal.
 */
#include "game/arena/StickmanRagdoll.h"

#include "platform/physics.h"

namespace grombolt {

Vector3 StickmanRagdoll::RandomDirection() {
  Random& random = world().random();
  Vector3 d{static_cast<float>(random.Range(-100, 100)), static_cast<float>(random.Range(-100, 100)),
            static_cast<float>(random.Range(-100, 100))};
  float length = d.magnitude();
  // The parts are whole numbers, so only a draw of three zeros fails this test; the limbs then get
  // no push.
  return length > 0.00001f ? d / length : Vector3::zero();
}

void StickmanRagdoll::Start() {
  Vector3 d = RandomDirection();
  for (Rigidbody* limb : object().GetComponentsInChildren<Rigidbody>()) {
    limb->AddForce(d * static_cast<float>(world().random().Range(kLeastForce, kForceAbove)));
  }
  world().Destroy(object(), kLifetime);
}

}  // namespace grombolt
