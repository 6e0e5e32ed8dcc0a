#include "game/arena/Healthy.h"

#include <algorithm>

#include "game/coop/BotTank.h"
#include "game/coop/HeroCoop.h"
#include "platform/schema.h"

namespace grombolt {

void Healthy::Describe(ComponentKind& kind) {
  DescribePickup(kind);
  kind.Field("giveHealthPercent", &Healthy::giveHealthPercent);
}

int Healthy::HealFor(int percent, int health, int maxHealth) {
  const auto amount = static_cast<int>(static_cast<float>(percent) / kFullPercent * static_cast<float>(maxHealth));
  return std::min(amount, maxHealth - health);
}

// A heal is damage below zero: the player's tank sends it to both clients as its owner.
void Healthy::Heal(HeroTank& tank) const {
  tank.TakeDamage(-HealFor(giveHealthPercent, tank.countHealth, tank.maxCountHealth()), nullptr);
}

void Healthy::GiveToBot(BotTank& bot) { Heal(bot); }

void Healthy::GiveToPlayer(HeroCoop& tank) { Heal(tank); }

}  // namespace grombolt
