#pragma once

#include <initializer_list>

#include "platform/engine.h"
#include "platform/physics.h"

namespace grombolt {

class BaseTank;
class HeroTank;

// The bot of --autoplay, on the player's tank: it picks the enemy it can reach soonest, finds its
// way there on the navigation mesh, keeps moving once in range (circling, closing in, backing off
// from close range), and aims and fires through the same `MoveTo` and `CalculateAngleTower` the
// controls use — straight weapons at enemies its rays see, the arcing ones at the enemy's ground
// point over walls — only when a reload slot is free, leading a moving enemy. It steps off the line
// of enemy shots, keeps clear of mines and barrels, and shoots down breakable walls in its way.
// It runs after the frame steps so that its commands are the ones the next physics step reads.
class AutoPilot : public Component {
 public:
  // Clearance the way is planned with: half the hull's diagonal, so it turns without scraping.
  static constexpr float kBodyRadius = 1.6f;
  // The hull climbs nothing: a mine is an obstacle to plan round.
  static constexpr float kClimb = 0.1f;
  // How often the target and the way to it are chosen again, in game seconds.
  static constexpr float kReplanSeconds = 0.5f;
  // How often the arena is looked at afresh for the way (barrels gone, walls shot down).
  static constexpr float kRemapSeconds = 4;
  // Straight shots are worth firing at what the rays see within this range.
  static constexpr float kSightRange = 22;
  // The arcing weapons reach this far (their farthest landing is 15).
  static constexpr float kArcingRange = 14;
  // Closer than this it backs off; farther than kEngageRange it closes in while circling.
  static constexpr float kCloseRange = 8;
  static constexpr float kEngageRange = 14;
  static constexpr float kArcingCloseRange = 4.5f;
  static constexpr float kArcingEngageRange = 8;
  // A corner of the way counts as reached this near.
  static constexpr float kCornerReach = 1.2f;
  // How far ahead a breakable wall is looked for, and how far a course is checked for walls.
  static constexpr float kLookAhead = 5;
  static constexpr float kFeelerLength = 3;
  // Mines and barrels closer than this push the course away, the more the nearer.
  static constexpr float kDangerRadius = 4.5f;
  static constexpr float kDangerWeight = 3;
  // Enemy shots within kDodgeRadius whose line passes closer than kDodgeMiss are stepped away from.
  static constexpr float kDodgeRadius = 12;
  static constexpr float kDodgeMiss = 2.5f;
  // The turret turns at most this fast, so a watcher sees it swing; it fires within kAimTolerance.
  static constexpr float kTurretDegreesPerSecond = 420;
  static constexpr float kAimTolerance = 5;
  // Circling changes way at random within these times.
  static constexpr float kShortestCircle = 1.2f;
  static constexpr float kLongestCircle = 2.6f;
  // Driving and getting less than kStuckDistance further in kStuckSeconds counts as stuck.
  static constexpr float kStuckSeconds = 0.8f;
  static constexpr float kStuckDistance = 0.6f;
  static constexpr float kUnstickSeconds = 0.6f;
  // How quickly the driven course follows the one wanted, per second.
  static constexpr float kSteering = 20;
  // Shots are aimed ahead of a moving enemy by their flight time at these speeds (the shot
  // templates' usual ones, per second).
  static constexpr float kStraightShotSpeed = 14;
  static constexpr float kArcingShotSpeed = 6;
  // Screen pixels out from the tank along which a straight aim is given.
  static constexpr float kAimPixels = 200;

  void Start() override;
  void LateFrame() override;

  const BaseTank* target() const { return target_.get(); }

 private:
  void Replan(const HeroTank& hero);
  NavPath PathTo(const HeroTank& hero, const BaseTank& enemy);
  // The world course on the ground (x, z) the tank should take this frame.
  Vector3 Course(const HeroTank& hero, float delta);
  Vector3 CombatCourse(const HeroTank& hero, const BaseTank& enemy);
  Vector3 PathCourse(const HeroTank& hero);
  Vector3 AvoidWalls(const HeroTank& hero, Vector3 course);
  Vector3 DodgeShots(const HeroTank& hero, Vector3 course) const;
  Vector3 AvoidDangers(const HeroTank& hero, Vector3 course) const;
  void WatchProgress(const HeroTank& hero, Vector3 course, float delta);
  void Drive(HeroTank& hero, Vector3 course);
  void AimAndFire(HeroTank& hero, float delta);
  bool InRange(const HeroTank& hero, const BaseTank& enemy) const;
  static bool IsHidden(const BaseTank& enemy);
  bool Sees(const HeroTank& hero, const BaseTank& enemy) const;
  Vector3 Lead(const HeroTank& hero, const BaseTank& enemy) const;
  // A breakable wall within kLookAhead on the way to the next corner, or null.
  Object* BreakableAhead(const HeroTank& hero) const;
  void TurnTurret(HeroTank& hero, Vector3 toward, float delta);
  void FireAt(HeroTank& hero, Vector3 point);
  // The screen point kAimPixels out from the tank along the turret's aim.
  Vector2 AlongAim(const HeroTank& hero) const;
  Vector3 Muzzle(const HeroTank& hero) const;
  float Chance(float least, float most);
  LayerMask MaskOf(std::initializer_list<const char*> layers) const;

  Ref<BaseTank> target_;
  NavPath path_;
  Vector3 course_;
  std::size_t corner_ = 0;
  float replanIn_ = 0;
  float remapIn_ = kRemapSeconds;
  float circleSign_ = 1;
  float circleFor_ = 0;
  Vector3 progressMark_;
  float progressFor_ = 0;
  float unstickFor_ = 0;
  Vector3 unstickCourse_;
  // The turret's aim as a screen angle in degrees (0 right, 90 up).
  float aimDegrees_ = 90;
  bool aimKnown_ = false;
  LayerMask sightMask_;
  LayerMask shotMask_;
};

}  // namespace grombolt
