/*
 * Converts a stick's offset into a screen point beside the tank and passes it to
 * CalculateAngleTower, which works with absolute screen points. Arcing weapons fire at their
 * marker instead, so RefreshTransformAim has to place it before Fire reads its position; without a
 * marker they do not fire.
 */
#include "game/battle/ScreenAim.h"

#include <algorithm>

#include "game/battle/HeroTank.h"
#include "platform/render.h"

namespace grombolt {

namespace {

void AimAlong(HeroTank& hero, Vector3 offset, bool needShoot) {
  Vector2 s = ScreenAim::ScreenPoint(hero.world(), hero.transform().position());
  hero.CalculateAngleTower({s.x + offset.x, s.y + offset.y}, needShoot);
}

}  // namespace

Vector2 ScreenAim::ScreenPoint(const World& world, Vector3 worldPoint) {
  Camera* camera = Camera::main(world);
  if (!camera) return Vector2::zero();
  Vector3 screen = camera->WorldToScreenPoint(worldPoint);
  return {screen.x, screen.y};
}

void ScreenAim::AimWithoutFiring(HeroTank* hero, Vector3 offset, Vector2 axis) {
  if (!hero) return;
  AimAlong(*hero, offset, false);
  RefreshTransformAim(hero, axis);
}

void ScreenAim::Fire(HeroTank* hero, Vector3 offset) {
  if (!hero) return;
  if (!hero->isArcing()) {
    AimAlong(*hero, offset, true);
  } else if (hero->transformAim2) {
    hero->CalculateAngleTower(ScreenPoint(hero->world(), hero->transformAim2->transform().position()), true);
  }
}

void ScreenAim::RefreshTransformAim(HeroTank* hero, Vector2 axis) {
  if (!hero || !hero->isArcing() || !hero->transformAim2) return;
  // Half deflection puts the marker at 10; a deflection of 0.1 would give 2 and is raised to 3.
  float along = std::max(kFarthestMarker * axis.magnitude(), kNearestMarker);
  hero->transformAim2->transform().SetLocalPosition({-along, 0, 0});
}

}  // namespace grombolt
