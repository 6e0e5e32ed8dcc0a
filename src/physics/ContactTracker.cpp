/*
 * Gathers touching collider pairs from Bullet's manifolds and turns the difference between two
 * steps into begin, stay and end calls. Collect fills current_ after a step; Dispatch compares it
 * with previous_, tells both sides of each pair, then keeps it as the next previous_. Each Collect
 * starts afresh, so Dispatch must run before the next one or that step's pairs are lost.
 */
#include "physics/ContactTracker.h"

#include "engine/Component.h"
#include "physics/BulletConvert.h"
#include "physics/Collider.h"
#include "physics/PhysicsBody.h"

namespace grombolt {
namespace {

// Points further apart than this are kept by the solver for later but are not touching yet.
constexpr float kTouching = 0.005f;

// Handles that share an index but differ in generation get different keys: index 2, generation 3
// gives 0x0000000200000003.
std::uint64_t KeyOf(const Collider& collider) {
  Handle h = collider.handle();
  return (std::uint64_t{h.index} << 32) | h.generation;
}

template <class Call>
void ForEachListener(Collider& collider, Call call) {
  // When the rigid body sits on the collider's own object both entries are equal, and its
  // components are told only once.
  Object* listeners[2] = {&collider.object(), &collider.bodyObject()};
  int count = listeners[0] == listeners[1] ? 1 : 2;
  for (int i = 0; i < count; ++i) {
    Object& object = *listeners[i];
    if (!object.activeInHierarchy() || object.isDestroying()) continue;
    // By index: a listener may add components while it is told.
    for (std::size_t c = 0; c < object.components().size(); ++c) call(*object.components()[c]);
  }
}

}  // namespace

void ContactTracker::Collect(btDispatcher& dispatcher) {
  current_.clear();
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    auto* bodyA = static_cast<PhysicsBody*>(manifold->getBody0()->getUserPointer());
    auto* bodyB = static_cast<PhysicsBody*>(manifold->getBody1()->getUserPointer());
    if (!bodyA || !bodyB) continue;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (point.getDistance() > kTouching) continue;
      Collider* a = bodyA->ColliderAt(point.m_index0);
      Collider* b = bodyB->ColliderAt(point.m_index1);
      if (a && b) AddPoint(*a, *b, point);
    }
  }
}

void ContactTracker::AddPoint(Collider& a, Collider& b, const btManifoldPoint& point) {
  // The smaller key goes first, so a pair shares one entry whichever body Bullet lists first.
  bool swapped = KeyOf(a) > KeyOf(b);
  Key key = swapped ? Key{KeyOf(b), KeyOf(a)} : Key{KeyOf(a), KeyOf(b)};
  auto [entry, added] = current_.try_emplace(key);
  Pair& pair = entry->second;
  if (added) {
    pair.a = swapped ? &b : &a;
    pair.b = swapped ? &a : &b;
    pair.trigger = a.isTrigger || b.isTrigger;
  }
  // The manifold's normal points from its second body towards its first.
  Vector3 normal = FromBullet(point.m_normalWorldOnB);
  Vector3 middle = (FromBullet(point.getPositionWorldOnA()) + FromBullet(point.getPositionWorldOnB())) * 0.5f;
  // Normals are stored as pair.a sees them, from b towards a, so swapping the two flips the sign.
  pair.pointsOnA.push_back({middle, swapped ? -normal : normal, point.getDistance()});
}

void ContactTracker::Dispatch() {
  for (const auto& [key, pair] : current_) Send(pair, previous_.count(key) ? Phase::Stay : Phase::Begin);
  for (const auto& [key, pair] : previous_) {
    // A parted pair comes from previous_, so its end call carries the points of the last step it
    // touched.
    if (!current_.count(key)) Send(pair, Phase::End);
  }
  previous_ = std::move(current_);
  // A moved-from map has no promised content, so it is emptied explicitly.
  current_.clear();
}

void ContactTracker::Send(const Pair& pair, Phase phase) {
  // A collider that is gone has nobody to tell and nothing to tell about.
  if (!pair.a || !pair.b) return;
  SendTo(*pair.a, *pair.b, pair, true, phase);
  // Listeners of the first call may have destroyed either collider, so both are checked again.
  if (pair.a && pair.b) SendTo(*pair.b, *pair.a, pair, false, phase);
}

void ContactTracker::SendTo(Collider& self, Collider& other, const Pair& pair, bool selfIsA, Phase phase) {
  if (pair.trigger) {
    ForEachListener(self, [&](Component& c) {
      if (phase == Phase::Begin) c.TriggerBegin(other);
      if (phase == Phase::Stay) c.TriggerStay(other);
      if (phase == Phase::End) c.TriggerEnd(other);
    });
    return;
  }
  Contact contact{&other, &other.bodyObject(), other.attachedRigidbody(), pair.pointsOnA};
  if (!selfIsA) {
    // Only this copy is turned for b: a stored normal of (0, 1, 0) reaches its listeners as (0,
    // -1, 0).
    for (ContactPoint& point : contact.points) point.normal = -point.normal;
  }
  ForEachListener(self, [&](Component& c) {
    if (phase == Phase::Begin) c.ContactBegin(contact);
    if (phase == Phase::Stay) c.ContactStay(contact);
    if (phase == Phase::End) c.ContactEnd(contact);
  });
}

}  // namespace grombolt
