#pragma once

#include <vector>

#include "game/battle/ExplosionListener.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace grombolt {

class BaseBullet;
class Shot;
class GameManager;

// The body every tank shares: it drives the hull on its rigid body, turns the hull toward where
// it goes, aims the turret at a screen point, fires through the turret's muzzles from a few
// independent reload slots, kicks the turret back on each shot and takes damage until destroyed.
// Subclasses decide where to go and when to shoot.
class BaseTank : public Component, public ExplosionListener {
 public:
  static constexpr float kTurnDegreesPerForce = 35;
  static constexpr float kKickBackDistance = 0.1f;
  static constexpr float kKickBackSeconds = 0.07f;
  static constexpr float kHealthBarLength = 0.7f;
  static constexpr float kHitVolume = 0.6f;
  static constexpr float kDeathEffectSeconds = 2;
  // An enemy's slots that start charged vary by this share of the reload, so enemies don't fire in step.
  static constexpr float kStartReloadJitter = 0.3f;
  // A muzzle closer than this to the turret's axis has no way out to check.
  static constexpr float kShortestWayOut = 1e-4f;

  static void Describe(ComponentKind& kind);

  float moveForce = 5;
  float maxForce = 1;
  Ref<Rigidbody> rigBody;
  Vector3 moveVec;
  Ref<Object> tankTowerObject;
  Template bulletPrefab;
  Ref<Object> spawnerBulletTransform;
  Ref<Animator> animator;
  float animSpeedCorrector = 1;
  int countBulletsIndependent = 1;
  float reloadDuration = 1;
  bool needStartReloading = false;
  std::vector<float> reloadingTimes;
  float angleTower = 0;
  int countHealth = 3;
  float addedAngle = 0;
  Ref<Object> healthBar;
  bool isHero = false;
  Vector3 startPositionTowerObject;
  float startAngleTowerObject = 0;
  bool isSleepMove = false;
  Ref<AudioSource> audioSource;
  AudioClip shootSound;
  float shootVolume = 1;
  AudioClip hitSound;

  int maxCountHealth() const { return maxCountHealth_; }
  void SetMaxCountHealth(int value) {
    maxCountHealth_ = value;
    fullHealthKnown_ = true;
  }

  void ExplosionDamage(int damage) override;
  virtual void StartInit();
  virtual void CalculateAngleTower(Vector2 touchPos, bool needShoot);
  void Frame() override;
  virtual void TakeDamage(int damage, BaseBullet* bullet);
  virtual void AddBullet(Vector3 position);
  // Whether hits do nothing to it for now, as to a spawner behind its shield.
  virtual bool Shielded() const { return false; }

  void Start() override;
  void UpdateTankPosition();
  void UpdateTowerRotation();
  void SetAngleTower(Vector2 direction);
  // Fires when a reload slot is free; says whether it did.
  bool Shoot(Vector2 touchPos);
  bool IsAccessShoot(bool needSetReloadTime);
  void MoveTo(Vector2 ax);
  void RefreshReloadingTimes();
  static float normalizeAngle(float value);
  void PlayShotAnimation();
  void TowerKickBack();
  Routine TowerKickBack(Vector3 pos1, Vector3 pos2, float time);

 protected:
  // Spawns a shot, gives it this tank's side and launches it toward `target`.
  Shot* SpawnShot(const Template& prefab, Vector3 position, Quaternion rotation, Vector3 target);
  // A shot from `barrel` along its orientation, with the muzzle flash.
  void Fire(const Template& prefab, Transform& barrel, Vector3 target);
  void StartBeforeWalls(Object& shot);
  static void PlayMuzzleFlash(Transform& barrel);
  void PlayEffect(const AudioClip& clip, float volume) const;
  Transform* tower() const { return tankTowerObject ? &tankTowerObject->transform() : nullptr; }
  // Health left as a share of the maximum, 0 when there is no maximum.
  float HealthShare() const;
  void ShowHealth();
  void SpawnDeathEffect(const GameManager& manager);
  // The hull's walk animation and engine sound, at rest or on the move.
  void AnimateHull(bool resting);
  // Turns the hull toward the yaw `heading` (degrees) by at most `step` degrees.
  void TurnHull(float heading, float step);

 private:
  // The health the tank was made with, taken before the first hit even when that comes before its start.
  void RememberFullHealth();
  void FillReloadSlots();
  void GrowReloadSlots();
  void Die();

  int maxCountHealth_ = 0;
  bool fullHealthKnown_ = false;
  bool isDestroyed_ = false;
};

}  // namespace grombolt
