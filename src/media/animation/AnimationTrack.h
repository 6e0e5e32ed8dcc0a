#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/EnumNames.h"
#include "engine/math/Vector3.h"

namespace grombolt {

class Transform;

// One keyframed local property of the animator's object or of a child of it, over a state's time.
// Between keys the value is interpolated linearly; before the first and after the last key it holds.
class AnimationTrack {
 public:
  enum class Property { Position, Rotation, Scale };
  struct Key {
    float time = 0;
    Vector3 value;
  };

  Vector3 Sample(float time) const;
  // Sets the property of `target` (rotations are Euler degrees) to its value at `time`.
  void Apply(Transform& target, float time) const;

  // Path below the animator's object; empty: the object itself.
  std::string target;
  Property property = Property::Position;
  std::vector<Key> keys;
};

template <>
struct EnumNames<AnimationTrack::Property> {
  static constexpr std::array names{"position", "rotation", "scale"};
};

}  // namespace grombolt
