#pragma once

// The wire contract between the two clients of a co-op room. Both clients must agree on every name
// and order here; changing one breaks play with an older build.
//
// Every remote call goes to all clients of the room, the sender included (its own copy runs before
// the send returns); nothing is buffered for later joiners. Calls with no arguments send an empty
// argument list. Argument types: int (32-bit), float, Vector2, Vector3, and the weapon type as its
// integer code (room::WeaponCode: OneBounce 0, Triple 1, Curve 2, FireBall 3, Power 4, MachineGun 5,
// Frisbee 6).

#include <array>
#include <string_view>

namespace grombolt::coop {

// The room service's game version: clients of other versions never meet.
inline constexpr std::string_view kGameVersion = "1.1.0";
inline constexpr int kPlayersPerRoom = 2;
// Calls and state streams per second, both set to the same value.
inline constexpr int kDefaultSendRate = 30;

// The co-op arenas, scene names loaded for the whole room.
inline constexpr std::array<std::string_view, 5> kArenas = {"Desert", "Lava", "Snow", "Factory", "Grass"};

// Player numbers the master hands the two arena tanks to: heros[0] to the room's creator,
// heros[1] to the joiner.
inline constexpr int kFirstHeroPlayer = 1;
inline constexpr int kSecondHeroPlayer = 2;

// Remote calls, by receiver. Arguments in order after each.
namespace call {
// MessageExchanger, from the master when its start has handed out the tanks: ().
inline constexpr std::string_view kGo = "Go";
// HeroCoop, from the tank's owner when it starts with its double-health flag set: ().
inline constexpr std::string_view kDoubleHealth = "DoubleHealth";
// HeroCoop and the co-op enemies, from the owner: (Vector2 sub) — the aimed screen point minus the
// firing tank's screen position; receivers use only its direction.
inline constexpr std::string_view kNeedShoot = "NeedShoot";
// HeroCoop, the co-op enemies and SpawnCoop, from the owner: (int damage); negative heals.
inline constexpr std::string_view kNeedDamage = "NeedDamage";
// HeroCoop, from the client whose own tank took a weapon pickup:
// (weapon code typeBullet, int CBIndependent, float RDuration).
inline constexpr std::string_view kNewWeapon = "NewWeapon";
// HeroCoop, from the owner of the tank's resurrection circle: () — back at half health.
inline constexpr std::string_view kRessurection = "Ressurection";
// HeroCoop, from the owner of the tank's resurrection circle when its time ran out: ().
inline constexpr std::string_view kDeath = "Death";
// SpawnCoop, from its owner right after creating an enemy: (Vector3 position).
inline constexpr std::string_view kIncSpawnedEnemies = "IncSpawnedEnemies";
// ResurrectionCoop, from its owner when it brings its tank back: ().
inline constexpr std::string_view kPlayResurrectionFx = "PlayResurrectionFx";
// Weapon pickup, from the master when the pickup starts: (int value) — index into its weapon lists.
inline constexpr std::string_view kSetWeapon = "SetWeapon";
// Weapon and health pickups, from a client whose own tank (or bot) drove onto a pickup another
// client holds: (int player) — the asking player's number. Only the holder answers, and only the
// first asker: it hands the pickup's view to that player, who then takes it.
inline constexpr std::string_view kClaimPickup = "ClaimPickup";
}  // namespace call

// Templates created over the network (interest group 0, no creation data).
namespace templates {
// Player object of the client that owned the fallen tank: at (tank x, -0.54, tank z), rotation
// (0, 0, 0, 0).
inline constexpr std::string_view kResCircle = "ResCircle";
inline constexpr float kResCircleHeight = -0.54f;
// Scene object of the master when a spawner is destroyed: at (spawner x, 1, spawner z + 3 / + 0 / - 3).
inline constexpr std::string_view kHealthy = "Healthy";
}  // namespace templates

// State streams, values in the order written and read:
//   HeroCoop, EnemyCoop, EnemyDronCoop, EnemyHidingCoop, EnemyCurveCoop, EnemyBossCoop:
//     moveVec (Vector3), position (Vector3)
//   ResurrectionCoop: timeBeforeDeath (float), currentTime (float)
// EnemyTurelCoop, SpawnCoop, MessageExchanger and the pickups stream nothing.

// Authored view ids of an arena: the MessageExchanger's, then heros[0] and heros[1].
inline constexpr int kMessageExchangerViewId = 1;
inline constexpr int kFirstHeroViewId = 2;
inline constexpr int kSecondHeroViewId = 3;

}  // namespace grombolt::coop
