#include "game/coop/BotTank.h"

#include "platform/schema.h"

namespace grombolt {

void BotTank::Describe(ComponentKind& kind) { HeroTank::Describe(kind); }

// The tank it takes over has started already; only the body's own start runs, no keyboard or
// double-health steps of the player's tank.
void BotTank::Start() { StartInit(); }

void BotTank::PhysicsStep() { UpdateTankPosition(); }

void BotTank::Frame() { BaseTank::Frame(); }

void BotTank::NewWeapon(TypeBullets type, int CBIndependent, float RDuration) {
  typeBullet = type;
  countBulletsIndependent = CBIndependent;
  reloadDuration = RDuration;
}

}  // namespace grombolt
