#pragma once

#include "engine/EngineSystem.h"

namespace grombolt {

class World;

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// What the device says of its network: whether any connection is up. A desktop counts as on a
// local network unless told otherwise (--offline, or a test that cuts it).
class Network : public EngineSystem {
 public:
  // The world's network, added on first use.
  static Network& Of(World& world);

  NetworkReachability reachability() const { return reachability_; }
  void SetReachability(NetworkReachability reachability) { reachability_ = reachability; }

 private:
  NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace grombolt
