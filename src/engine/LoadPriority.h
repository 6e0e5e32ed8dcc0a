#pragma once

#include <array>

#include "engine/EnumNames.h"

namespace grombolt {

// How hard the background loader works on a scene file: a setting of scenes that load while a
// screen is showing.
enum class LoadPriority { Low, BelowNormal, Normal, High };

template <>
struct EnumNames<LoadPriority> {
  static constexpr std::array names{"Low", "BelowNormal", "Normal", "High"};
};

}  // namespace grombolt
