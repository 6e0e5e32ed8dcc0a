#pragma once

#include "game/arena/Pickup.h"

namespace grombolt {

// A health crate: it gives back part of a tank's full health, at most what the tank is missing.
// A tank at full health leaves it where it is.
class Healthy : public Pickup {
 public:
  static constexpr int kFullPercent = 100;

  static void Describe(ComponentKind& kind);

  // The heal for a tank at `health` of `maxHealth`: `percent` of the full health in single
  // precision, cut to a whole number, and no more than the tank is missing.
  static int HealFor(int percent, int health, int maxHealth);

  int giveHealthPercent = 50;

 protected:
  bool Wants(const HeroTank& tank) const override { return tank.countHealth < tank.maxCountHealth(); }
  void GiveToBot(BotTank& bot) override;
  void GiveToPlayer(HeroCoop& tank) override;

 private:
  void Heal(HeroTank& tank) const;
};

}  // namespace grombolt
