#pragma once

#include "game/battle/HeroTank.h"
#include "platform/engine.h"
#include "platform/room.h"

namespace grombolt {

class BotTank;
class Collider;
class HeroCoop;

// What the co-op arena's crates share. A crate reacts only to the tank this client drives: the
// player's own, or the bot partner running here. Whoever takes a crate first holds its network view
// and then removes it for everyone; where it stood, a pickup effect plays for a moment.
//
// The room's master holds every crate at the start. Its own tank takes a crate at once; a tank of
// the other client asks the holder first and takes the crate once its view has been handed over, so
// that two tanks arriving together never both get what one crate holds.
class Pickup : public Component {
 public:
  static constexpr float kPickUpFxSeconds = 1.5f;

  // The fields and the remote call every crate has; each crate kind's Describe calls it first.
  static void DescribePickup(ComponentKind& kind);

  Template prefabPickUpFx;
  Ref<room::NetworkView> view;

  void Start() override;
  void Frame() override;
  void TriggerBegin(Collider& other) override;
  void Destroyed() override;

  // The holder's answer to a tank of another client: the first asker gets the crate's view.
  void ClaimPickup(int player);

 protected:
  // Whether the tank would take what this crate holds now.
  virtual bool Wants(const HeroTank& tank) const = 0;
  virtual void GiveToBot(BotTank& bot) = 0;
  virtual void GiveToPlayer(HeroCoop& tank) = 0;

 private:
  // The tank of this client that `entering` is, if any: the bot running here, or the player's own.
  static HeroTank* LocalTank(Object& entering);
  bool IsMine() const { return view && view->IsMine(); }
  void Take(HeroTank& tank);
  void AskHolder(HeroTank& tank);
  void RemoveForEveryone();

  // This client's tank that asked the holder for the crate and waits for its view.
  Ref<HeroTank> claimant_;
};

}  // namespace grombolt
