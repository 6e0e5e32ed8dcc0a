#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "physics/Contact.h"

namespace grombolt {

class Collider;

// Turns each step's touching pairs of colliders into begin, stay and end calls on the components
// of the objects involved (the collider's object, and its rigid body's object when that differs).
class ContactTracker {
 public:
  // Reads the touching pairs after a step.
  void Collect(btDispatcher& dispatcher);
  // Calls begin for new pairs, stay for lasting ones and end for those that parted.
  void Dispatch();

 private:
  struct Pair {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
    std::vector<ContactPoint> pointsOnA;
  };
  enum class Phase { Begin, Stay, End };
  using Key = std::pair<std::uint64_t, std::uint64_t>;

  void AddPoint(Collider& a, Collider& b, const btManifoldPoint& point);
  static void Send(const Pair& pair, Phase phase);
  static void SendTo(Collider& self, Collider& other, const Pair& pair, bool selfIsA, Phase phase);

  std::map<Key, Pair> previous_;
  std::map<Key, Pair> current_;
};

}  // namespace grombolt
