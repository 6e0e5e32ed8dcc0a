#pragma once

#include "platform/engine.h"

namespace grombolt {

// The rule of the run-long controllers: the first one made becomes `instance` and is kept across
// scene loads; any later one destroys its object at once and does nothing else.
class SingleInstance {
 public:
  // False, after destroying the candidate's object, when another instance is alive.
  template <class T>
  static bool Claim(Ref<T>& instance, T& candidate) {
    if (instance && instance.get() != &candidate) {
      candidate.world().Destroy(candidate.object());
      return false;
    }
    instance = &candidate;
    candidate.world().KeepAcrossLoads(candidate.object());
    return true;
  }
};

}  // namespace grombolt
