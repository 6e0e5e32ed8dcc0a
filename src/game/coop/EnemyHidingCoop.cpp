#include "game/coop/EnemyHidingCoop.h"

#include <optional>

#include "game/battle/HeroTank.h"
#include "game/coop/CoopEnemySync.h"

namespace grombolt {

// Out of cover with its target in sight it fires; otherwise its turret rests along the hull at
// once, without waiting for the hiding to end.
void EnemyHidingCoop::Frame() {
  CoopEnemySync::Retarget(*this, Heros, false);
  bool sees = IsAccessShoot();
  if (targetHero) {
    if (animator) FollowSight(sees);
    if (sees && isOut()) {
      FireAtTarget();
    } else {
      angleTower = -transform().yaw();
    }
  }
  BaseTank::Frame();
  if (IsMine()) Move();
}

void EnemyHidingCoop::FireAtTarget() {
  if (std::optional<Vector2> point = ScreenPointOf(*targetHero)) AimAt(*point, true);
}

// The owner sends its damage whatever its own copy's state.
void EnemyHidingCoop::NeedDamage(int damage) {
  if (isOut()) EnemyHiding::TakeDamage(damage, nullptr);
}

}  // namespace grombolt
