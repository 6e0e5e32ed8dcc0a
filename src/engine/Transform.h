#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/StepMotion.h"
#include "engine/math/Quaternion.h"
#include "engine/math/RigidMotion.h"
#include "engine/math/Vector3.h"

namespace grombolt {

class Object;

// Placement of an object: local position, rotation and scale relative to its parent.
// World values are worked out from the parent chain when asked for.
class Transform {
 public:
  explicit Transform(Object& owner) : object_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& object() const { return object_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 position) { localPosition_ = position; }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion rotation) { localRotation_ = Quaternion::Normalize(rotation); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale) { localScale_ = scale; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 position() const;
  void SetPosition(Vector3 position);
  Quaternion rotation() const;
  void SetRotation(Quaternion rotation);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // Heading seen from above, in [0, 360).
  float yaw() const { return eulerAngles().y; }
  // Product of the scales up the chain; exact only without rotated, unevenly scaled parents.
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);

  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
  void Translate(Vector3 worldOffset) { SetPosition(position() + worldOffset); }
  void Rotate(Vector3 localEulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(localEulerDegrees)); }

  Vector3 TransformPoint(Vector3 localPoint) const;
  Vector3 InverseTransformPoint(Vector3 worldPoint) const;
  Vector3 TransformDirection(Vector3 localDirection) const { return rotation() * localDirection; }
  Vector3 InverseTransformDirection(Vector3 worldDirection) const;

  Transform* parent() const { return parent_; }
  // Keeps the world placement when `keepWorld` is set, the local values otherwise.
  void SetParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Transform* child(std::size_t index) const { return children_.at(index); }
  // A descendant by a path of names separated by '/', or null.
  Transform* Find(std::string_view path) const;
  Transform& root();
  bool IsChildOf(const Transform& ancestor) const;

  // Drawing between physics steps. Physics records each step by which it moved this object, from
  // (previousPosition, previousRotation) to the placement it now has; what is drawn stands part
  // way along the last step, by the fraction of a step that game time has run past it. Everything
  // above keeps the stepped placement, for the game's logic.
  void RecordStep(Vector3 previousPosition, Quaternion previousRotation);
  // The motion from this object's placement to its drawn one: that of its own last step, else that
  // of its nearest ancestor moved by physics (what rides on a body follows the drawn body); no
  // motion when neither was moved by the last step.
  RigidMotion DrawCorrection() const;
  Vector3 DrawnPosition() const { return DrawCorrection().Apply(position()); }
  Quaternion DrawnRotation() const { return DrawCorrection().Apply(rotation()); }

 private:
  void Detach();

  Object& object_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // Made when physics first moves the object.
  std::unique_ptr<StepMotion> stepMotion_;
};

// Visits `root` and everything below it, parents before children and siblings in order, without
// recursion: trees made in code may be thousands of levels deep. `visit` returns whether to go on
// below the node it was given; that node's children are read after it returns, so it may change them.
template <class Node, class Visit>
void WalkTree(Node& root, Visit visit) {
  std::vector<Node*> pending{&root};
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    if (!visit(*node)) continue;
    const auto& children = node->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) pending.push_back(*child);
  }
}

}  // namespace grombolt
