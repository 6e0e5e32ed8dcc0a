#pragma once

#include <vector>

#include "platform/engine.h"

namespace grombolt {

// The spawn points of an enemy base and the effects made at them, alike for the tutorials' bases
// and the co-op arenas' spawners.
class SpawnPoints {
 public:
  static constexpr float kSpawnFxSeconds = 1;
  static constexpr float kBlastSeconds = 1.5f;
  static constexpr float kBlastHeight = 1;

  // An opened base's points come alive.
  static void SwitchOnAnimators(const std::vector<Ref<Object>>& points);
  // A point chosen uniformly among those still standing; null when none does.
  static Transform* Choose(World& world, const std::vector<Ref<Object>>& points);
  // `fx` at `position` in the template's own rotation, gone a second later.
  static void ShowSpawnFx(World& world, const Template& fx, Vector3 position);
  // A fallen base's points go up in smoke: each is destroyed, with `effect` at its place.
  static void BlowUp(World& world, const std::vector<Ref<Object>>& points, const Template& effect);
};

}  // namespace grombolt
