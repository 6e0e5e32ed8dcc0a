/*
 * Enters twelve component types in the registry handed in, each under a text name equal to its
 * class name.
 */
#include "game/projectiles/ProjectilesComponents.h"

#include "game/projectiles/Barrel.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/BulletCurve.h"
#include "game/projectiles/BulletCurveMine.h"
#include "game/projectiles/BulletFireBall.h"
#include "game/projectiles/BulletFrisbee.h"
#include "game/projectiles/BulletLaser.h"
#include "game/projectiles/BulletPower.h"
#include "game/projectiles/BulletTarget.h"
#include "game/projectiles/Explosion.h"
#include "game/projectiles/ExplosionFrisbee.h"
#include "game/projectiles/Mine.h"
#include "platform/schema.h"

namespace grombolt {

void RegisterProjectilesComponents(ComponentRegistry& registry) {
  // The name is a separate string, so renaming a class in C++ leaves its registered name unchanged
  // until the text is edited too. A new projectile component needs its own line here and its
  // header included above.
  registry.Register<Bullet>("Bullet");
  registry.Register<BulletPower>("BulletPower");
  registry.Register<BulletFrisbee>("BulletFrisbee");
  registry.Register<ExplosionFrisbee>("ExplosionFrisbee");
  registry.Register<Explosion>("Explosion");
  registry.Register<Barrel>("Barrel");
  registry.Register<BulletCurve>("BulletCurve");
  registry.Register<BulletCurveMine>("BulletCurveMine");
  registry.Register<Mine>("Mine");
  registry.Register<BulletFireBall>("BulletFireBall");
  registry.Register<BulletLaser>("BulletLaser");
  registry.Register<BulletTarget>("BulletTarget");
}

}  // namespace grombolt
