/*
 * Destroys the entering collider's own object, whatever its tag.
 */
#include "game/arena/DestroyCollider.h"

namespace grombolt {

void DestroyCollider::TriggerBegin(Collider& other) { world().Destroy(other.object()); }

}  // namespace grombolt
