/*
 * Registers the light's fields and picks the scene's light, the first enabled one that FindAll
 * returns, or null when there is none.
 */
#include "media/render/Light.h"

#include "engine/ComponentKind.h"
#include "engine/World.h"

namespace grombolt {

void Light::Describe(ComponentKind& kind) {
  kind.Field("color", &Light::color).Field("intensity", &Light::intensity).Field("ambient", &Light::ambient);
}

const Light* Light::main(const World& world) {
  for (const Light* light : world.FindAll<Light>()) {
    if (light->isEnabled()) return light;
  }
  return nullptr;
}

}  // namespace grombolt
