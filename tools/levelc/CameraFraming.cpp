#include "CameraFraming.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace grombolt {
namespace {

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

}  // namespace

CameraLimits CameraFraming::Limits(float minX, float maxX, float minZ, float maxZ) {
  float pitch = std::atan2(kOffset.y, kOffset.x);
  float halfView = Radians(kHalfFieldOfViewDegrees);
  // How far beyond the tank the screen's top edge and before it the bottom edge meet the floor.
  float reachUp = kOffset.y / std::tan(pitch - halfView) - kOffset.x;
  float reachDown = kOffset.x - kOffset.y / std::tan(pitch + halfView);
  float halfWidth = std::hypot(kOffset.x, kOffset.y) * std::tan(halfView) * kAspect;
  Range x = LimitsOf(minX + reachUp + kOffset.x, maxX - reachDown + kOffset.x);
  Range z = LimitsOf(minZ + halfWidth + kOffset.z, maxZ - halfWidth + kOffset.z);
  return {.bTop = x.upper, .bBottom = x.lower, .bLeft = z.lower, .bRight = z.upper};
}

CameraFraming::Range CameraFraming::LimitsOf(float lowest, float highest) {
  Range limits{lowest + kSlack, highest - kSlack};
  if (limits.lower > limits.upper) {
    // Closer than the camera's own slack, or narrower than the view: limits crossed by the slack
    // keep the camera inside what it may take, the middle alone when the arena is narrower.
    float middle = (lowest + highest) / 2;
    float roam = std::max(0.0f, (highest - lowest) / 2);
    limits = {middle - roam + kSlack, middle + roam - kSlack};
  }
  return limits;
}

Vector3 CameraFraming::StartPosition(Vector3 start, const CameraLimits& limits) {
  Vector3 wanted = start + kOffset;
  return {Clamp(wanted.x, limits.bBottom - kSlack, limits.bTop + kSlack), wanted.y,
          Clamp(wanted.z, limits.bLeft - kSlack, limits.bRight + kSlack)};
}

float CameraFraming::Clamp(float value, float lowest, float highest) {
  if (value < lowest) return lowest;
  if (value > highest) return highest;
  return value;
}

}  // namespace grombolt
