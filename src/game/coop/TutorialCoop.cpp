/*
 * Readies the tutorial in one call at the start: the hero stops taking damage, then the first base
 * opens, each skipped when absent.
 */
#include "game/coop/TutorialCoop.h"

#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "game/enemies/TutorialSpawn.h"
#include "platform/schema.h"

namespace grombolt {

void TutorialCoop::Describe(ComponentKind& kind) { kind.Field("firstSpawn", &TutorialCoop::firstSpawn); }

void TutorialCoop::Start() {
  if (HeroTank* hero = GameManager::hero.get()) hero->NoTakingDamage();
  if (firstSpawn) firstSpawn->Open();
}

}  // namespace grombolt
