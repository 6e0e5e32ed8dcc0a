#pragma once

#include <vector>

#include "platform/room.h"

namespace grombolt {

class BaseBullet;

// The networked side of a co-op enemy that moves, laid over the campaign enemy it is made from.
// The master's copy wanders, decides to fire and decides the damage, and streams its wanted
// direction and position to the other client's copy, which follows them by the position
// correction. Each copy aims by itself at the nearer player tank. Made for the co-op enemies'
// bases only (see the .cpp).
template <class Base>
class NetworkedEnemy : public Base, public room::StreamObserved {
 public:
  static void Describe(ComponentKind& kind);

  Ref<room::NetworkView> view;
  std::vector<Ref<Object>> Heros;
  float hardsetDistance = 2;
  float synchDistance = 0.2f;

  void Start() override;
  // The body's frame step, the choice of target, the owner's wandering, then the aim and the try
  // to fire.
  void Frame() override;
  void TakeDamage(int damage, BaseBullet* bullet) override;
  void CalculateAngleTower(Vector2 touchPos, bool needShoot) override;

  void NeedShoot(Vector2 sub);
  // The tank body's damage: each client destroys its own copy when the health runs out, nothing
  // is destroyed over the room.
  virtual void NeedDamage(int damage);

  void OnSerializeView(room::Stream& stream) override;

 protected:
  bool IsMine() const;

  // The boss keeps aiming at a nearer tank that has fallen.
  bool keepsFallenTarget = false;

 private:
  bool firedHere_ = false;
  Vector3 cameOut_;
};

}  // namespace grombolt
