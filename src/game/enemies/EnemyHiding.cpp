#include "game/enemies/EnemyHiding.h"

#include <algorithm>
#include <cmath>

#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "platform/animation.h"
#include "platform/schema.h"

namespace grombolt {

void EnemyHiding::Describe(ComponentKind& kind) {
  BaseEnemyTank::Describe(kind);
  kind.Field("hideSound", &EnemyHiding::hideSound);
}

bool EnemyHiding::isOut() const { return !animator || animator->IsInState("Walk") || animator->IsInState("Idle"); }

// Blasts come through here too, so nothing hurts it while it hides, is hidden or comes out.
void EnemyHiding::TakeDamage(int damage, BaseBullet* bullet) {
  if (!isOut()) return;
  BaseTank::TakeDamage(damage, bullet);
}

void EnemyHiding::Frame() {
  BaseTank::Frame();
  Move();
  bool sees = IsAccessShoot();
  HeroTank* hero = GameManager::hero.get();
  if (hero && animator) FollowSight(sees);
  if (sees && isOut()) {
    // Between shots the turret stays where the last shot left it.
    if (hero) {
      if (std::optional<Vector2> point = ScreenPointOf(*hero)) TryShootAt(*point);
    }
    return;
  }
  // At rest the turret lies along the hull.
  if (hideComplete) angleTower = -transform().yaw();
}

void EnemyHiding::FollowSight(bool sees) {
  if (!sees) {
    if (!IsRunning(hideCoroutine)) hideCoroutine = StartRoutine(Hide());
    return;
  }
  if (hideCoroutine) {
    StopRoutine(hideCoroutine);
    hideCoroutine = {};
  }
  if (hideComplete) ComeOut();
}

void EnemyHiding::ComeOut() {
  animator->speed = 1;
  PlayEffect(hideSound, kHideVolume);
  animator->SetBool("Hided", false);
  hideComplete = false;
}

void EnemyHiding::PhysicsStep() {
  // It stands still while it sinks or rises; the zero direction also ends its leg.
  if (animator && (animator->IsInState("Hide") || animator->IsInState("Unhide"))) moveVec = Vector3::zero();
  UpdateTankPosition();
}

Routine EnemyHiding::Hide() {
  float left = secondsToHide;
  for (bool first = true;; first = false) {
    if (!first) left -= time().deltaTime();
    if (left <= 0) break;
    if (left < secondsToHide / kTurnBackShare) {
      TurnTowerBack(left);
    } else {
      WatchHero();
    }
    co_await NextFrame();
  }
  if (animator) {
    animator->speed = 1;
    animator->SetBool("Hided", true);
  }
  hideComplete = true;
}

// Turns the turret toward the hull's heading by the share of the turn that this frame is of the
// time left, so that it arrives as the wait ends.
void EnemyHiding::TurnTowerBack(float left) {
  float d = std::fmod(transform().yaw() - angleTower, 360.0f);
  if (d < 0) d += 360;
  if (d > 180) d -= 360;
  angleTower += d * std::min(1.0f, std::max(0.0f, time().deltaTime() / left));
}

void EnemyHiding::WatchHero() {
  HeroTank* hero = GameManager::hero.get();
  if (!hero) return;
  if (std::optional<Vector2> point = ScreenPointOf(*hero)) CalculateAngleTower(*point, false);
}

}  // namespace grombolt
