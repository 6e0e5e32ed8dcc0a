/*
 * Scrolls the texture offset of a shared material by frame time, through the renderer looked up at
 * start.
 */
#include "game/arena/WaterAnim.h"

#include "platform/schema.h"

namespace grombolt {

void WaterAnim::Describe(ComponentKind& kind) { kind.Field("speed", &WaterAnim::speed); }

void WaterAnim::Start() { rend = GetComponent<MeshRenderer>(); }

void WaterAnim::Frame() {
  float dt = time().deltaTime();
  OffsetX += dt * speed;
  OffsetY += 2 * dt * speed;
  // At speed 0.02, ten seconds add 0.2 and 0.4.
  if (rend) rend->sharedMaterial().textureOffset = {OffsetX, OffsetY};
}

}  // namespace grombolt
