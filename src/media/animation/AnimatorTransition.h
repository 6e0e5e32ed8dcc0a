#pragma once

#include <string>

namespace grombolt {

// A way out of state `from` (empty: out of any other state) into `to`, taken when the bool
// `parameter` equals `value` and, with `afterEnd`, once `from` has played to its end. A transition
// needs a parameter, `afterEnd`, or both.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::string parameter;
  bool value = true;
  bool afterEnd = false;
};

}  // namespace grombolt
