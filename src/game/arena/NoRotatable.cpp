/*
 * Sets the local yaw to minus the parent's each frame: 30 gives -30.
 */
#include "game/arena/NoRotatable.h"

namespace grombolt {

void NoRotatable::Frame() {
  Transform* parent = transform().parent();
  float parentYaw = parent ? parent->yaw() : 0;
  transform().SetLocalEulerAngles({0, -parentYaw, 0});
}

}  // namespace grombolt
