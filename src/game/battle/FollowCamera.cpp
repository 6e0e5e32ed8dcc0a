#include "game/battle/FollowCamera.h"

#include "platform/render.h"
#include "platform/schema.h"

namespace grombolt {

void FollowCamera::Describe(ComponentKind& kind) {
  kind.Field("target", &FollowCamera::target)
      .Field("bLeft", &FollowCamera::bLeft)
      .Field("bRight", &FollowCamera::bRight)
      .Field("bTop", &FollowCamera::bTop)
      .Field("bBottom", &FollowCamera::bBottom);
}

float FollowCamera::FieldOfViewFor(int pixelWidth, int pixelHeight) {
  return kFieldOfViewTimesAspect / (static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight));
}

void FollowCamera::Start() {
  offsetPosition_ = kOffset;
  if (target) needCamera_ = currentCamera_ = target->transform().position() + offsetPosition_;
  if (Camera* camera = Camera::main(world())) camera->fieldOfView = FieldOfViewFor(camera->pixelWidth(), camera->pixelHeight());
}

// With an inverted range the lower bound wins.
float FollowCamera::ClampLowerFirst(float value, float low, float high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

void FollowCamera::LateFrame() {
  if (!target) return;
  // The drawn position, not the stepped one: the camera eases every frame, and a target that moved
  // only on frames with a physics step would shake on screen.
  Vector3 p = target->transform().DrawnPosition();
  needCamera_ = {ClampLowerFirst(p.x + offsetPosition_.x, bBottom - kEdgeMargin, bTop + kEdgeMargin), p.y + offsetPosition_.y,
                 ClampLowerFirst(p.z + offsetPosition_.z, bLeft - kEdgeMargin, bRight + kEdgeMargin)};
  currentCamera_ += (needCamera_ - currentCamera_) * (kEase * time().deltaTime() * kEaseFrameRate);
  transform().SetPosition(currentCamera_);
}

}  // namespace grombolt
