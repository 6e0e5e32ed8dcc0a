/*
 * A plain colour value with a few constants and exact comparison. Nothing here clamps the
 * channels, so keeping them in range is up to the caller.
 */
#pragma once

namespace grombolt {

// Red, green, blue and alpha, each from 0 to 1.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  // Starts at 1, so a default colour is opaque black.
  float a = 1;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1)
      : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  constexpr bool operator==(const Color&) const = default;
  static Color Lerp(Color from, Color to, float t);
};

}  // namespace grombolt
