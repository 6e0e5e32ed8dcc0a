/*
 * Finds the world's Network system, or adds one if there is none yet.
 */
#include "engine/Network.h"

#include <memory>

#include "engine/World.h"

namespace grombolt {

Network& Network::Of(World& world) {
  if (auto* network = world.FindSystem<Network>()) return *network;
  return world.AddSystem(std::make_unique<Network>());
}

}  // namespace grombolt
