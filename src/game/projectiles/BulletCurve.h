#pragma once

#include "game/projectiles/BaseBullet.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace grombolt {

// A shell lobbed over walls to a point on the ground along a scripted arc; whatever it touches
// first ends the flight, and it leaves its explosion there.
class BulletCurve : public BaseBullet {
 public:
  // A nearer target is pushed out to this distance, so the shell never drops onto its own tank.
  static constexpr float kMinDistance = 2;
  // The flight goes on past the target, diving, until this share of its time.
  static constexpr float kFlightEnd = 1.5f;
  static constexpr float kRemoveSeconds = 0.5f;

  static void Describe(ComponentKind& kind);

  float speed = 6;
  float maxHeight = 4;
  Template explosionPrefab;
  // Shown on the ground where the shell will come down, for as long as it is in the air.
  Template targetMarker;

  void SetLayer(bool isHero) override;
  void Shoot(Vector3 position) override;
  void ContactBegin(const Contact& contact) override;
  void Destroyed() override;
  virtual void EndMoveToPosition();

 protected:
  // Spawns `source` under the shell at the template's own height.
  Object* SpawnBelow(const Template& source);
  void StopFlight();

 private:
  Routine MoveToPosition(Transform& moved, Vector3 position, float timeToMove);
  void SetNamedLayer(Object& target, const char* name);
  void RemoveMarker();

  Vector3 finishPosition_;
  bool waitDestroy_ = false;
  RoutineHandle fly_;
  Ref<Object> marker_;
};

}  // namespace grombolt
