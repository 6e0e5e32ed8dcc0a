/*
 * Answers an enemy's sight and aiming questions afresh on each call, keeping nothing between them.
 * Sees works in the world with rays, ScreenPoint through the camera.
 */
#include "game/enemies/EnemySight.h"

#include "game/battle/HeroTank.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace grombolt {

bool EnemySight::Sees(const BaseTank& enemy, const HeroTank& hero, float length, LayerMask mask) {
  const Transform& muzzle = enemy.spawnerBulletTransform ? enemy.spawnerBulletTransform->transform() : enemy.transform();
  Vector3 origin = muzzle.position();
  PhysicsWorld& physics = PhysicsWorld::Of(enemy.world());
  for (const Ref<Object>* probe : {&hero.checkHit1, &hero.checkHit2}) {
    // A probe that is not set is skipped, leaving the decision to the other.
    if (!*probe) continue;
    Vector3 direction = (*probe)->transform().position() - origin;
    direction.y = 0;
    RaycastHit hit;
    if (physics.Raycast(origin, direction, hit, length, mask)) return hit.object && hit.object->CompareTag("Hero");
  }
  // Reached when no ray met anything, so a hero out of range counts as unseen.
  return false;
}

std::optional<Vector2> EnemySight::ScreenPoint(const World& world, Vector3 point) {
  Camera* camera = Camera::main(world);
  if (!camera) return std::nullopt;
  Vector3 screen = camera->WorldToScreenPoint(point);
  return Vector2{screen.x, screen.y};
}

}  // namespace grombolt
