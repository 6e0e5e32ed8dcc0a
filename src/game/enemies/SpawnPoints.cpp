/*
 * Serves bases that hold their spawn points as references, any of which may already be gone, so
 * each loop skips empty ones. The effects are spawned with a timed removal, so callers need not
 * track them.
 */
#include "game/enemies/SpawnPoints.h"

#include "platform/animation.h"

namespace grombolt {

void SpawnPoints::SwitchOnAnimators(const std::vector<Ref<Object>>& points) {
  for (const Ref<Object>& point : points) {
    if (!point) continue;
    if (auto* pointAnimator = point->GetComponent<Animator>()) pointAnimator->SetEnabled(true);
  }
}

// Points blown up with a fallen base are gone; the rest share the spawns evenly.
Transform* SpawnPoints::Choose(World& world, const std::vector<Ref<Object>>& points) {
  std::vector<Transform*> standing;
  for (const Ref<Object>& point : points) {
    if (point) standing.push_back(&point->transform());
  }
  if (standing.empty()) return nullptr;
  // Relies on Range leaving out its upper bound: three standing points give 0 to 2. The pointer
  // belongs to the point's object and must not outlive it.
  return standing[world.random().Range(0, static_cast<int>(standing.size()))];
}

void SpawnPoints::ShowSpawnFx(World& world, const Template& fx, Vector3 position) {
  if (!fx) return;
  if (Object* shown = world.Spawn(fx, position, fx.root()->transform().rotation())) world.Destroy(*shown, kSpawnFxSeconds);
}

void SpawnPoints::BlowUp(World& world, const std::vector<Ref<Object>>& points, const Template& effect) {
  for (const Ref<Object>& point : points) {
    if (!point) continue;
    // Copied before the point is destroyed, because the blast still needs it.
    Vector3 p = point->transform().position();
    world.Destroy(*point);
    if (!effect) continue;
    if (Object* blast = world.Spawn(effect, {p.x, kBlastHeight, p.z}, effect.root()->transform().rotation())) {
      world.Destroy(*blast, kBlastSeconds);
    }
  }
}

}  // namespace grombolt
