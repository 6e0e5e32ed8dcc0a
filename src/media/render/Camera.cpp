/*
 * Converts points between the world, the viewport and screen pixels. World points pass through
 * view space to the viewport and are then scaled by the screen's size; ScreenPointToRay goes the
 * opposite way. Both directions share the same tanHalf and aspect factors, so a change to one must
 * be made in the other.
 */
#include "media/render/Camera.h"

#include <cmath>

#include "engine/ComponentKind.h"
#include "engine/World.h"
#include "engine/math/MathUtil.h"
#include "media/render/Screen.h"

namespace grombolt {

void Camera::Describe(ComponentKind& kind) {
  kind.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth)
      .Field("clearDepthOnly", &Camera::clearDepthOnly);
}

// A disabled camera (a loading screen's, switched off once the level shows) hands the role on.
Camera* Camera::main(const World& world) {
  for (Camera* camera : world.FindAll<Camera>()) {
    if (camera->isEnabled()) return camera;
  }
  return nullptr;
}

int Camera::pixelWidth() const { return Screen::Of(world()).width(); }
int Camera::pixelHeight() const { return Screen::Of(world()).height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4 Camera::viewMatrix() const { return Matrix4::InverseRigid(transform().position(), transform().rotation()); }

Matrix4 Camera::projectionMatrix() const {
  return Matrix4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

// With a field of view of 90 (tanHalf 1) and an aspect of 2, the view point (2, 1, 2) has ndc
// (0.5, 0.5) and lands at (0.75, 0.75, 2). The z is passed on unchanged: it is negative behind the
// camera, where x and y come out mirrored, so test z before using them.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 view = viewMatrix().MultiplyPoint(world);
  float tanHalf = std::tan(fieldOfView * kDegToRad * 0.5f);
  // A point exactly in the camera's plane has no projection; keep it finite.
  float depthAhead = std::fabs(view.z) > 1e-6f ? view.z : 1e-6f;
  float ndcX = view.x / (depthAhead * tanHalf * aspect());
  float ndcY = view.y / (depthAhead * tanHalf);
  return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  Vector3 viewport = ScreenToViewportPoint(screen);
  float tanHalf = std::tan(fieldOfView * kDegToRad * 0.5f);
  Vector3 local{(viewport.x * 2 - 1) * tanHalf * aspect(), (viewport.y * 2 - 1) * tanHalf, 1};
  Vector3 direction = transform().rotation() * local;
  // The local direction has z 1, so multiplying it by nearClipPlane lands exactly on the near
  // plane. That holds only before normalizing, which is why the origin uses the raw direction. The
  // z of the screen point plays no part.
  return {transform().position() + direction * nearClipPlane, direction.normalized()};
}

}  // namespace grombolt
