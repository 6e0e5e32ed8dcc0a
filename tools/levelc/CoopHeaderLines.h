#pragma once

#include <string>
#include <vector>

#include "LevelSource.h"

namespace grombolt {

// The header lines of a co-op arena's waves and pickups:
//   spawner g: enemies EnemiesCoop/EnemyCoop 3 4.0, EnemiesCoop/EnemyCurveCoop 1 6.0; max 8; health 60; first 1
//   weapons: Triple 3 1 0.5, Power 1 1 1.2
// read for form; whether the templates exist is the builder's to check. Throw LevelError.
class CoopHeaderLines {
 public:
  static constexpr char kFirstSpawner = 'g';
  static constexpr char kLastSpawner = 'k';
  static constexpr int kMostSpawnerHealth = 9999;

  static bool IsSpawnerLetter(char letter) { return letter >= kFirstSpawner && letter <= kLastSpawner; }
  static SpawnerLine Spawner(char letter, const HeaderValue& value, SourceSpot keySpot, const std::string& file);
  static std::vector<WeaponChoice> Weapons(const HeaderValue& value, const std::string& file);
};

}  // namespace grombolt
