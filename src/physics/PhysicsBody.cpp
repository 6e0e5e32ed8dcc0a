/*
 * Keeps one Bullet body in step with an engine object and its colliders. Attach and Detach only
 * edit the collider list and set needsRebuild_; Rebuild then takes the body out of the world,
 * remakes its compound shape, applies flags and mass, and adds it again. PullPlacement carries the
 * object's transform into Bullet before a step, and PushPlacement brings a dynamic body's result
 * back after it. Both keep lastPosition_ and lastRotation_, by which a move made from outside is
 * told apart from the simulation's own.
 */
#include "physics/PhysicsBody.h"

#include <algorithm>

#include "engine/Object.h"
#include "physics/BulletConvert.h"
#include "physics/CapsuleCollider.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

namespace grombolt {
namespace {

std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, Vector3 scale) {
  // A mirrored object has a negative scale, while Bullet's sizes must be positive.
  Vector3 half = Vector3::Scale(collider.halfExtents(), {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  switch (collider.shape()) {
    case Collider::Shape::Sphere:
      // A sphere stays a sphere under uneven scale, taking the largest side: extents of 1, 2, 1
      // give radius 2.
      return std::make_unique<btSphereShape>(std::max({half.x, half.y, half.z}));
    case Collider::Shape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      // Directions 0, 1 and 2 are the x, y and z axes. The radius is the larger extent across the
      // axis.
      float radius = capsule.direction == 1 ? std::max(half.x, half.z)
                                            : (capsule.direction == 0 ? std::max(half.y, half.z) : std::max(half.x, half.y));
      float length = capsule.direction == 0 ? half.x : (capsule.direction == 1 ? half.y : half.z);
      // Bullet's capsule height leaves out the round caps: a half length of 1 with radius 0.5
      // gives 2 * (1 - 0.5) = 1. A capsule shorter than its caps clamps to 0 and becomes a sphere.
      float cylinder = std::max(0.0f, 2 * (length - radius));
      if (capsule.direction == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
      if (capsule.direction == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
    default:
      return std::make_unique<btBoxShape>(ToBullet(half));
  }
}

}  // namespace

PhysicsBody::PhysicsBody(btDiscreteDynamicsWorld& world, Object& owner, Rigidbody* rigidbody, const Collider* sole)
    : world_(world), owner_(owner), rigidbody_(rigidbody), sole_(sole), trigger_(sole && sole->isTrigger) {
  // Bullet needs a shape from the start, so the body begins with an empty compound until
  // RebuildShape replaces it.
  shape_ = std::make_unique<btCompoundShape>();
  // The null is the motion state: placements are read and written directly on the body instead.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape_.get());
  body_ = std::make_unique<btRigidBody>(info);
  // LayerFilter finds its way from a broadphase proxy to this object through the pointer.
  body_->setUserPointer(this);
  body_->setWorldTransform(OwnerPlacement());
}

PhysicsBody::~PhysicsBody() {
  // The world holds a bare pointer to body_, so the body leaves before it is destroyed.
  LeaveWorld();
  for (Collider* collider : colliders_) collider->body_ = nullptr;
}

PhysicsBody::Kind PhysicsBody::kind() const {
  // The trigger test comes first, so a trigger collider counts as one even when it has a
  // rigidbody.
  if (trigger_) return Kind::Trigger;
  if (!rigidbody_) return Kind::Static;
  return rigidbody_->isKinematic ? Kind::Kinematic : Kind::Dynamic;
}

int PhysicsBody::layer() const { return owner_.layer(); }

void PhysicsBody::Attach(Collider& collider) {
  colliders_.push_back(&collider);
  collider.body_ = this;
  needsRebuild_ = true;
}

void PhysicsBody::Detach(Collider& collider) {
  std::erase(colliders_, &collider);
  // The collider may already be attached to another body, whose pointer must then stay.
  if (collider.body_ == this) collider.body_ = nullptr;
  needsRebuild_ = true;
}

Collider* PhysicsBody::ColliderAt(int childIndex) const {
  // Child indexes match positions in colliders_ because RebuildShape adds the children in that
  // order. An index out of range, such as -1 for a hit without a child, falls back to the first
  // collider.
  if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= colliders_.size()) {
    return colliders_.empty() ? nullptr : colliders_.front();
  }
  return colliders_[static_cast<std::size_t>(childIndex)];
}

void PhysicsBody::Rebuild() {
  needsRebuild_ = false;
  LeaveWorld();
  // Without colliders the body stays out of the world until a later rebuild finds some.
  if (colliders_.empty()) return;
  // The shape comes before the settings, since inertia and sweep radius are computed from it.
  RebuildShape();
  ApplySettings();
  JoinWorld();
}

void PhysicsBody::RebuildShape() {
  auto shape = std::make_unique<btCompoundShape>();
  childShapes_.clear();
  btTransform ownerPlacement = OwnerPlacement();
  for (Collider* collider : colliders_) {
    const Transform& placement = collider->transform();
    auto child = MakeShape(*collider, placement.lossyScale());
    Vector3 centre = placement.TransformPoint(collider->center);
    btTransform world(ToBullet(placement.rotation()), ToBullet(centre));
    // Children are placed relative to the owner: for an unrotated owner at x = 10, a collider
    // centred at x = 12 sits at 2. The compound keeps only a bare pointer; childShapes_ owns the
    // child.
    shape->addChildShape(ownerPlacement.inverse() * world, child.get());
    childShapes_.push_back(std::move(child));
  }
  // The body must point at the new shape before the assignment below frees the old one.
  body_->setCollisionShape(shape.get());
  shape_ = std::move(shape);
}

void PhysicsBody::ApplySettings() {
  Kind current = kind();
  // Bits of the former kind are cleared first, so a body that turned from kinematic to dynamic
  // keeps none of them.
  int flags = body_->getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (current == Kind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
  if (current == Kind::Kinematic || current == Kind::Trigger) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (current == Kind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body_->setCollisionFlags(flags);
  // Bullet treats mass 0 as immovable by forces, which suits every kind but dynamic.
  float mass = current == Kind::Dynamic ? rigidbody_->mass : 0;
  btVector3 inertia(0, 0, 0);
  if (mass > 0) shape_->calculateLocalInertia(mass, inertia);
  body_->setMassProps(mass, inertia);
  body_->updateInertiaTensor();
  if (current == Kind::Dynamic) {
    const Rigidbody& r = *rigidbody_;
    body_->setLinearFactor({r.freezePositionX ? 0.0f : 1.0f, r.freezePositionY ? 0.0f : 1.0f, r.freezePositionZ ? 0.0f : 1.0f});
    body_->setAngularFactor({r.freezeRotationX ? 0.0f : 1.0f, r.freezeRotationY ? 0.0f : 1.0f, r.freezeRotationZ ? 0.0f : 1.0f});
    // Adding a body to the world gives it the world's gravity unless this flag is set, so it must
    // be settled before JoinWorld.
    body_->setFlags(r.useGravity ? body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    float smallest = std::numeric_limits<float>::max();
    for (const auto& child : childShapes_) {
      btVector3 low, high;
      child->getAabb(btTransform::getIdentity(), low, high);
      btVector3 size = high - low;
      // Ends as the shortest side of any child's bounds; a single 2 by 1 by 4 box gives 1, and so
      // a sweep radius of 0.5.
      smallest = std::min({smallest, size.x(), size.y(), size.z()});
    }
    sweepRadius_ = r.continuousCollision ? smallest * 0.5f : 0;
  } else {
    sweepRadius_ = 0;
  }
  // Nothing sleeps: kinematic bodies and triggers are moved by their objects, and a resting body
  // must keep reporting its contacts.
  if (current != Kind::Static) body_->forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsBody::JoinWorld() {
  if (inWorld_) return;
  btTransform placement = OwnerPlacement();
  body_->setWorldTransform(placement);
  body_->setInterpolationWorldTransform(placement);
  // Starting both records at the current place keeps the next pull from seeing a move and the
  // first drawn step from sweeping in from an old position.
  lastPosition_ = stepStartPosition_ = owner_.transform().position();
  lastRotation_ = stepStartRotation_ = owner_.transform().rotation();
  bool dynamic = kind() == Kind::Dynamic;
  // Groups and masks let everything through; the layer table decides in the broadphase filter.
  world_.addRigidBody(body_.get(), dynamic ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter,
                      btBroadphaseProxy::AllFilter);
  // The flag only keeps new gravity away; a body that had gravity before still carries it, so it
  // is zeroed here.
  if (dynamic && !rigidbody_->useGravity) body_->setGravity({0, 0, 0});
  joinedLayer_ = layer();
  inWorld_ = true;
}

void PhysicsBody::LeaveWorld() {
  if (!inWorld_) return;
  world_.removeRigidBody(body_.get());
  inWorld_ = false;
}

btTransform PhysicsBody::OwnerPlacement() const {
  const Transform& placement = owner_.transform();
  return btTransform(ToBullet(placement.rotation()), ToBullet(placement.position()));
}

void PhysicsBody::PullPlacement(float step) {
  if (!inWorld_) return;
  if (layer() != joinedLayer_) {
    // The broadphase keeps pairs made under the old layer; joining again drops them.
    LeaveWorld();
    JoinWorld();
  }
  Vector3 position = owner_.transform().position();
  Quaternion rotation = owner_.transform().rotation();
  // After a rejoin this is false, because JoinWorld has just taken over the current placement.
  bool moved = position != lastPosition_ || rotation != lastRotation_;
  if (moved) {
    btTransform placement(ToBullet(rotation), ToBullet(position));
    body_->setWorldTransform(placement);
    if (kind() != Kind::Dynamic) body_->setInterpolationWorldTransform(placement);
    // Queries before the next step must find the body where it now is.
    world_.updateSingleAabb(body_.get());
    // A body put somewhere is drawn from there; one only turned (a hull steered, a shot facing
    // its way) is drawn turning smoothly from where the last step left it.
    if (position != lastPosition_) {
      stepStartPosition_ = position;
      stepStartRotation_ = rotation;
    }
    lastPosition_ = position;
    lastRotation_ = rotation;
  }
  // Dividing can slow a body but not reverse it, however large the drag: with drag 2 and a step of
  // 0.02, a speed of 10 becomes 10 / 1.04, about 9.6.
  if (kind() == Kind::Dynamic && rigidbody_->drag > 0) body_->setLinearVelocity(body_->getLinearVelocity() / (1 + rigidbody_->drag * step));
  if (kind() == Kind::Dynamic && rigidbody_->angularDrag > 0) {
    body_->setAngularVelocity(body_->getAngularVelocity() / (1 + rigidbody_->angularDrag * step));
  }
}

void PhysicsBody::PushPlacement() {
  // Static, kinematic and trigger bodies follow their objects, so nothing is written back for
  // them.
  if (!inWorld_ || kind() != Kind::Dynamic) return;
  const btTransform& placement = body_->getWorldTransform();
  Vector3 position = FromBullet(placement.getOrigin());
  Quaternion rotation = FromBullet(placement.getRotation());
  owner_.transform().SetPositionAndRotation(position, rotation);
  // Read back what the transform holds, so rounding is not mistaken for a teleport next step.
  lastPosition_ = owner_.transform().position();
  lastRotation_ = owner_.transform().rotation();
  // Hands over where this step began, for drawing between the two placements; its end then becomes
  // the start of the next.
  owner_.transform().RecordStep(stepStartPosition_, stepStartRotation_);
  stepStartPosition_ = lastPosition_;
  stepStartRotation_ = lastRotation_;
}

}  // namespace grombolt
