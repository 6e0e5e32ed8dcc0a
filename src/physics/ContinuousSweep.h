#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <vector>

namespace grombolt {

class PhysicsBody;

// Keeps small fast bodies from passing through thin walls. A step moves a shot further than it is
// wide, so its centre can end past the middle of a wall, where the contact pushes it out of the far
// side, or past the whole wall without ever touching it; and a shot deep in a wall gets contact
// normals that lean off the face it hit. Each step the body's path is traced instead, its centre
// line and its whole sphere, and a body that reached something it would collide with is brought
// back to where its surface touches it: the next step meets the face it really hit, squarely.
class ContinuousSweep {
 public:
  // Before a step: where each swept body starts.
  void Begin(const std::vector<std::unique_ptr<PhysicsBody>>& bodies);
  // After the step, before the placements go back to the objects.
  void End(btDiscreteDynamicsWorld& dynamics);

 private:
  struct Start {
    PhysicsBody* body;
    btVector3 origin;
  };

  static void Sweep(btDiscreteDynamicsWorld& dynamics, const Start& start);
  static std::optional<float> CentreTouch(btDiscreteDynamicsWorld& dynamics, const Start& start,
                                          const btVector3& direction, float length);
  static std::optional<float> SphereTouch(btDiscreteDynamicsWorld& dynamics, const Start& start,
                                          const btTransform& end, const btVector3& direction, float length);

  std::vector<Start> starts_;
};

}  // namespace grombolt
