#pragma once

#include <string>

#include "game/battle/HeroTank.h"
#include "platform/room.h"

namespace grombolt {

class MeshRenderer;

// The player tank of a co-op arena. Its owner is authoritative: the owner streams its movement,
// and its shots and the damage it takes go out as remote calls that replay on both clients, so
// health and falls happen in the owner's order everywhere. The other client shows it as the partner.
class HeroCoop : public HeroTank, public room::StreamObserved, public room::RoomCallbacks {
 public:
  static constexpr float kDegreesPerRadian = 57.29578f;
  static constexpr float kAimRayLength = 100;
  static constexpr float kCheckBotGameDelay = 1;

  static void Describe(ComponentKind& kind);

  // Where a copy at `current` goes on hearing its owner's `received` position: there at once when
  // `hardsetDistance` or more away, else at most `synchDistance` closer.
  static Vector3 CorrectedPosition(Vector3 current, Vector3 received, float hardsetDistance, float synchDistance);

  Ref<room::NetworkView> view;
  float hardsetDistance = 2;
  float synchDistance = 0.2f;
  Ref<Object> shining;
  Ref<MeshRenderer> meshRenderer;
  std::string otherPlayerTexture;
  LayerMask maskEnemyTanksLayer;

  void Start() override;
  void Frame() override;
  void TakeDamage(int damage, BaseBullet* bullet) override;
  void CalculateAngleTower(Vector2 touchPos, bool needShoot) override;

  void DoubleHealth();
  void NeedShoot(Vector2 sub);
  void NeedDamage(int damage);
  void NewWeapon(TypeBullets type, int CBIndependent, float RDuration);
  void Ressurection();
  void Death();

  void OtherPlayer();
  bool IsRayCastEnemyTank(Vector3 startPos, Vector3 endPos) const;
  void CheckBotGame();

  void OnSerializeView(room::Stream& stream) override;
  void OnPlayerLeftRoom(const room::Player& player) override;

  // The owner's fire orders this client has heard for the tank, and the shots its copy fired for
  // them (an order that finds no reload slot free on this copy fires nothing).
  int fireOrders() const { return fireOrders_; }
  int shotsFired() const { return shotsFired_; }

 private:
  bool IsMine() const { return view && view->IsMine(); }
  void AimAtClosestEnemy();
  // The health bar of the battle's screen: the player's own for `own`, else the partner's.
  void ShowHealthOnScreen(bool own) const;
  void Fall();
  // The bot takes the tank over; `handOver` gives it this tank's health and weapon first.
  void SwitchToBot(bool handOver);

  room::RoomService::Listening listening_;
  int fireOrders_ = 0;
  int shotsFired_ = 0;
};

}  // namespace grombolt
