/*
 * Ties twelve component types to the names the registry knows them by. Each string matches its
 * class name but is written out by hand, so renaming a class does not change its registered name.
 */
#include "game/enemies/EnemiesComponents.h"

#include "game/enemies/Boss.h"
#include "game/enemies/Dron.h"
#include "game/enemies/EnemyHiding.h"
#include "game/enemies/EnemyTank.h"
#include "game/enemies/EnemyTank1.h"
#include "game/enemies/EnemyTank2.h"
#include "game/enemies/EnemyTank3.h"
#include "game/enemies/Tutorial.h"
#include "game/enemies/TutorialHint.h"
#include "game/enemies/TutorialSpawn.h"
#include "game/enemies/TutorialTarget.h"
#include "game/enemies/Turel.h"
#include "platform/schema.h"

namespace grombolt {

void RegisterEnemiesComponents(ComponentRegistry& registry) {
  registry.Register<TutorialTarget>("TutorialTarget");
  registry.Register<TutorialSpawn>("TutorialSpawn");
  registry.Register<Tutorial>("Tutorial");
  registry.Register<TutorialHint>("TutorialHint");
  registry.Register<EnemyTank1>("EnemyTank1");
  registry.Register<EnemyTank2>("EnemyTank2");
  registry.Register<EnemyTank3>("EnemyTank3");
  registry.Register<EnemyTank>("EnemyTank");
  registry.Register<EnemyHiding>("EnemyHiding");
  registry.Register<Turel>("Turel");
  // Boss and Dron declare no Describe of their own, so theirs is the one inherited from
  // BaseEnemyTank.
  registry.Register<Boss>("Boss");
  registry.Register<Dron>("Dron");
}

}  // namespace grombolt
