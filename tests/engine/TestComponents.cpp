/*
 * Ties the test components to the names content knows them by: Gadget's fields and methods in its
 * Describe, and three component types in the registry a test passes in.
 */
#include "TestComponents.h"

namespace grombolt::test {

// `pokes` and `lastReason` are not bound here, as they hold what Poke leaves behind.
void Gadget::Describe(ComponentKind& kind) {
  kind.Field("count", &Gadget::count)
      .Field("speed", &Gadget::speed)
      .Field("armed", &Gadget::armed)
      .Field("title", &Gadget::title)
      .Field("offset", &Gadget::offset)
      .Field("tint", &Gadget::tint)
      .Field("mode", &Gadget::mode)
      .Field("mask", &Gadget::mask)
      .Field("prefab", &Gadget::prefab)
      .Field("target", &Gadget::target)
      .Field("partner", &Gadget::partner)
      .Field("targets", &Gadget::targets)
      .Field("numbers", &Gadget::numbers)
      .Method("Poke", &Gadget::Poke)
      .Method("Reset", &Gadget::Reset);
}

void RegisterTestComponents(ComponentRegistry& registry) {
  registry.Register<Recorder>("Recorder");
  registry.Register<Gadget>("Gadget");
  registry.Register<SpawnOnFrame>("SpawnOnFrame");
}

}  // namespace grombolt::test
