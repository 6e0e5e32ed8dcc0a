/*
 * Carries out the shared steps of the co-op enemies on the enemy, view and tank list that the
 * caller passes in, keeping nothing itself. Aim is worked out on each client, while shots and
 * damage leave the owner as remote calls; a shot order comes back to each copy through NeedShoot.
 * Start has to run first, since it fills the view and the list.
 */
#include "game/coop/CoopEnemySync.h"

#include <cstdio>
#include <optional>
#include <string>

#include "game/battle/HeroTank.h"
#include "game/coop/CoopContract.h"
#include "game/coop/CoopTankStream.h"
#include "game/enemies/BaseEnemyTank.h"

namespace grombolt {

void CoopEnemySync::Start(BaseEnemyTank& enemy, Ref<room::NetworkView>& view, std::vector<Ref<Object>>& heros) {
  view = enemy.GetComponent<room::NetworkView>();
  enemy.StartInit();
  heros.clear();
  for (Object* tank : enemy.world().FindAllWithTag("Hero")) heros.emplace_back(tank);
}

void CoopEnemySync::Retarget(BaseEnemyTank& enemy, const std::vector<Ref<Object>>& heros, bool keepFallen) {
  const Vector3 here = enemy.transform().position();
  for (const Ref<Object>& entry : heros) {
    Object* tank = entry.get();
    if (!tank || (!keepFallen && !tank->activeInHierarchy())) return;
    HeroTank* hero = tank->GetComponent<HeroTank>();
    if (!hero) continue;
    // Read anew on each pass, so the second tank is measured against the first if that was just
    // chosen.
    const HeroTank* target = enemy.targetHero.get();
    const bool lost = !target || (!keepFallen && !target->object().activeInHierarchy());
    // Only a strictly nearer tank takes over: with the target 8 away, one at 6 does and one at 8
    // does not. Testing for a lost target first keeps a null one from being measured.
    if (lost || Vector3::Distance(here, target->transform().position()) > Vector3::Distance(here, tank->transform().position())) {
      enemy.targetHero = hero;
    }
  }
}

void CoopEnemySync::CalculateAngleTower(BaseEnemyTank& enemy, const Ref<room::NetworkView>& view, Vector2 touchPos,
                                        bool needShoot, bool& firedHere) {
  if (!needShoot || !IsMine(view)) {
    // Named through BaseTank because the enemy's own override can lead back here, without end.
    enemy.BaseTank::CalculateAngleTower(touchPos, false);
    return;
  }
  std::optional<Vector2> sub = CoopTankStream::ScreenOffset(enemy, touchPos);
  if (!sub) return;
  // The owner's own copy fires inside this call, so nothing more is fired here.
  view->RPC(coop::call::kNeedShoot, {*sub});
  if (firedHere) return;
  firedHere = true;
  Log::Info(enemy.object().name() + " (view " + std::to_string(view->viewId()) + ") opens fire under this client");
}

void CoopEnemySync::NeedShoot(BaseEnemyTank& enemy, Vector2 sub) {
  enemy.angleTower = CoopTankStream::TowerAngle(sub);
  enemy.UpdateTowerRotation();
  enemy.AddBullet(Vector3::zero());
}

void CoopEnemySync::LogFall(const BaseEnemyTank& enemy, const Ref<room::NetworkView>& view, Vector3 cameOut) {
  const Vector3 here = enemy.transform().position();
  char line[160];
  // Height is left out of the distance: from (0, 0) to (3, 4) on the ground logs 5.00 at any y.
  std::snprintf(line, sizeof line, " (view %d) falls at (%.2f, %.2f), %.2f from where it came out", view ? view->viewId() : 0,
                here.x, here.z, Vector3::Distance({here.x, 0, here.z}, {cameOut.x, 0, cameOut.z}));
  Log::Info(enemy.object().name() + line);
}

void CoopEnemySync::TakeDamage(const Ref<room::NetworkView>& view, int damage) {
  if (IsMine(view)) view->RPC(coop::call::kNeedDamage, {damage});
}

}  // namespace grombolt
