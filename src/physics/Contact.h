#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace grombolt {

class Collider;
class Object;
class Rigidbody;

struct ContactPoint {
  Vector3 point;
  // Points from the other collider towards this one: a shot hitting a wall sees the wall's face normal.
  Vector3 normal;
  float separation = 0;
};

// What one collider learns about touching another.
struct Contact {
  Collider* collider = nullptr;    // the other collider
  Object* object = nullptr;        // the other's rigid body object, or its collider's object
  Rigidbody* rigidbody = nullptr;  // the other's rigid body, if it has one
  std::vector<ContactPoint> points;
};

// The first hit of a ray or one of all its hits.
struct RaycastHit {
  Collider* collider = nullptr;
  Object* object = nullptr;  // the rigid body's object where there is one, else the collider's
  Rigidbody* rigidbody = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0;
};

}  // namespace grombolt
