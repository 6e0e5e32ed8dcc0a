#pragma once

#include "engine/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "media/render/Matrix4.h"
#include "media/render/Ray.h"

namespace grombolt {

class ComponentKind;

// A perspective view of the world. The camera looks along its own +Z with its own +Y up and +X to
// the right of the screen. Screen points are pixels from the lower-left corner, y up; viewport
// points run from 0 to 1 over the screen. The z of a projected point is its distance in front of
// the camera along the view direction.
class Camera : public Component {
 public:
  static void Describe(ComponentKind& kind);
  // The first active, enabled camera, or null.
  static Camera* main(const World& world);

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // A ray from the near plane through the screen point.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3{screen.x, screen.y, 0}); }

  Matrix4 viewMatrix() const;
  Matrix4 projectionMatrix() const;

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  // Cameras draw in rising depth; the last one drawn is on top.
  int depth = 0;
  // Clears only depth, to draw over a camera below it.
  bool clearDepthOnly = false;
};

}  // namespace grombolt
