#pragma once

#include "game/battle/HeroTank.h"

namespace grombolt {

// The bot partner that takes over a co-op tank nobody drives. For now it only holds the tank it is
// handed — its health and its weapon — and keeps the hull's physics going; its driving and firing
// come with the bot itself.
class BotTank : public HeroTank {
 public:
  static void Describe(ComponentKind& kind);

  void Start() override;
  void PhysicsStep() override;
  void Frame() override;

  void NewWeapon(TypeBullets type, int CBIndependent, float RDuration);
};

}  // namespace grombolt
