#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/room.h"

namespace grombolt {

class BaseEnemyTank;

// What the co-op enemies do alike. The room's master owns every enemy: only its copy wanders,
// decides to fire and decides what damage it takes, and tells both clients through "NeedShoot" and
// "NeedDamage". Every copy aims by itself at whichever player tank is nearer.
class CoopEnemySync {
 public:
  // Whether this client acts for the enemy: the master, or whoever took over from it.
  static bool IsMine(const Ref<room::NetworkView>& view) { return view && view->IsMine(); }

  // The enemy's start: its view, the campaign enemy's start (aimed at this client's own tank), and
  // the player tanks active now, which are all it will ever aim at.
  static void Start(BaseEnemyTank& enemy, Ref<room::NetworkView>& view, std::vector<Ref<Object>>& heros);

  // Which tank to aim at, each frame on every client: the nearer of `heros`, looked at in order. A
  // tank gone or fallen (inactive) ends the look; `keepFallen` (the boss) ends it only at a tank
  // gone, and keeps a fallen target that is nearer.
  static void Retarget(BaseEnemyTank& enemy, const std::vector<Ref<Object>>& heros, bool keepFallen);

  // The turret turns on every copy; a shot is only ever the owner's decision, which goes to both
  // clients. No reload slot is asked: `shootDelay` alone sets the pace. The first order this
  // client gives for the enemy is logged (`firedHere` remembers it): on the master at the battle's
  // start, on the other client once it has taken the enemies over.
  static void CalculateAngleTower(BaseEnemyTank& enemy, const Ref<room::NetworkView>& view, Vector2 touchPos,
                                  bool needShoot, bool& firedHere);
  // On every client: the turret turns by the owner's offset and the enemy's own kind of shot leaves.
  static void NeedShoot(BaseEnemyTank& enemy, Vector2 sub);
  // The enemy's fall in the log, with how far it wandered from where it came out.
  static void LogFall(const BaseEnemyTank& enemy, const Ref<room::NetworkView>& view, Vector3 cameOut);
  // A hit only the other client saw changes nothing; the owner's goes to both.
  static void TakeDamage(const Ref<room::NetworkView>& view, int damage);
};

}  // namespace grombolt
