#include "engine/Transform.h"

#include <algorithm>

#include "engine/Object.h"

namespace grombolt {
namespace {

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

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion rotation) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * rotation : rotation);
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 direction = worldPoint - position();
  if (direction.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
  Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, localPoint);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
  return SafeDivide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformDirection(Vector3 worldDirection) const {
  return Quaternion::Inverse(rotation()) * worldDirection;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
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

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

}  // namespace grombolt
