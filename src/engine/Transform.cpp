/*
 * Works out world placement from local values by walking the parent chain, and turns world values
 * back into local ones when they are set. No world value is cached, so a change to a parent shows
 * in its descendants on the next query, at a cost that grows with depth. SetParent and Detach keep
 * the parent and child links in step with each other, which the walks in both directions rely on.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/World.h"

namespace grombolt {
namespace {

// A zero scale flattens its axis and cannot be undone, so that axis gives 0 instead of an infinity
// or NaN.
Vector3 SafeDivide(Vector3 v, Vector3 scale) {
  auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {divide(v.x, scale.x), divide(v.y, scale.y), divide(v.z, scale.z)};
}

}  // namespace

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 position) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
}

// The walks up the parent chain are loops, not recursion, as trees may be deep.
Quaternion Transform::rotation() const {
  Quaternion rotation = localRotation_;
  // Each ancestor multiplies on the left, from the nearest up to the root, so the local rotation
  // is applied first.
  for (const Transform* t = parent_; t; t = t->parent_) rotation = t->localRotation_ * rotation;
  return rotation;
}

void Transform::SetRotation(Quaternion rotation) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * rotation : rotation);
}

Vector3 Transform::lossyScale() const {
  Vector3 scale = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) scale = Vector3::Scale(t->localScale_, scale);
  return scale;
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 direction = worldPoint - position();
  // A direction shorter than a millionth of a unit gives no usable heading, so the rotation stays
  // as it is.
  if (direction.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
  Vector3 point = localPoint;
  for (const Transform* t = this; t; t = t->parent_) {
    // Scale, then rotate, then move: with scale 2, no rotation and position 5, a local x of 3
    // becomes 11.
    point = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, point);
  }
  return point;
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
  // From the root down: each level takes the point out of its parent's space.
  std::vector<const Transform*> chain;
  for (const Transform* t = this; t; t = t->parent_) chain.push_back(t);
  Vector3 point = worldPoint;
  for (auto t = chain.rbegin(); t != chain.rend(); ++t) {
    // Undoes the steps of TransformPoint in reverse: 11 less 5 is 6, and 6 divided by 2 gives back
    // 3.
    point = SafeDivide(Quaternion::Inverse((*t)->localRotation_) * (point - (*t)->localPosition_), (*t)->localScale_);
  }
  return point;
}

Vector3 Transform::InverseTransformDirection(Vector3 worldDirection) const {
  return Quaternion::Inverse(rotation()) * worldDirection;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  // A cycle would keep the loops up the parent chain from ever ending. Without children nothing
  // can be below this transform, so the walk is skipped.
  bool underItself = parent && !children_.empty() && parent->IsChildOf(*this);
  if (parent == parent_ || parent == this || underItself) return;
  // These must be read before Detach, which cuts the chain they are worked out from.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();
  Detach();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    localScale_ = parent_ ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale;
  }
  object_.ParentChanged();
}

void Transform::Detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  // An empty path gives this transform itself. Each name takes the first child that matches, with
  // no return to a later sibling of the same name if the rest of the path fails.
  const Transform* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    auto match = std::find_if(current->children_.begin(), current->children_.end(),
                              [name](const Transform* c) { return c->object().name() == name; });
    if (match == current->children_.end()) return nullptr;
    current = *match;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

Transform& Transform::root() {
  Transform* current = this;
  while (current->parent_) current = current->parent_;
  return *current;
}

// A transform counts as a child of itself, since the walk starts at this one.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

void Transform::RecordStep(Vector3 previousPosition, Quaternion previousRotation) {
  if (!stepMotion_) stepMotion_ = std::make_unique<StepMotion>();
  stepMotion_->Record(object_.world().time().physicsStepCount(), previousPosition, previousRotation, position(), rotation());
}

RigidMotion Transform::DrawCorrection() const {
  const Time& time = object_.world().time();
  for (const Transform* t = this; t; t = t->parent_) {
    // A record left from an earlier step is passed over, and the search goes on to the ancestors.
    if (t->stepMotion_ && t->stepMotion_->IsOf(time.physicsStepCount())) {
      return t->stepMotion_->CorrectionFor(t->position(), t->rotation(), time.fixedStepFraction());
    }
  }
  return {};
}

}  // namespace grombolt
