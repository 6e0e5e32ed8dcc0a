#pragma once

#include <string>
#include <vector>

#include "BattleWorld.h"
#include "game/battle/HeroTank.h"
#include "game/enemies/BaseEnemyTank.h"

namespace grombolt {

// A battle world for the enemies: the battle camera, the floor, and objects placed from templates
// or as plain boxes; stepping and reading back what was spawned.
class EnemyWorld {
 public:
  static std::string Vec(Vector3 p) {
    return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]";
  }
  static std::string Placed(const std::string& name, const std::string& templ, Vector3 p, float yaw = 0) {
    return R"({"name": ")" + name + R"(", "template": ")" + templ + R"(", "position": )" + Vec(p) +
           R"(, "rotation": [0, )" + std::to_string(yaw) + ", 0]}";
  }
  // A box on `layer` centred at `p`, `size` across.
  static std::string Box(const std::string& name, Vector3 p, Vector3 size, const std::string& layer = "Wall") {
    return R"({"name": ")" + name + R"(", "tag": "Wall", "layer": ")" + layer + R"(", "position": )" + Vec(p) +
           R"(, "components": [{"kind": "BoxCollider", "size": )" + Vec(size) + "}]}";
  }

  // Reads the objects into the world with the camera and the floor; they start at the first step.
  void Make(const std::vector<std::string>& objects) {
    std::string json = std::string("[") + kBattleCamera + "," +
                       R"({"name": "Floor", "layer": "Ground", "position": [0, -0.5, 0],
                           "components": [{"kind": "BoxCollider", "size": [200, 1, 200]}]})";
    for (const std::string& object : objects) json += "," + object;
    battle.Read(json + "]");
  }

  template <class T>
  T& Get(const std::string& name) const {
    return battle.Get<T>(name);
  }
  HeroTank& hero() const { return Get<HeroTank>("HeroTank"); }
  template <class T>
  std::vector<T*> All() const {
    return battle.world->FindAll<T>();
  }
  float now() const { return battle.world->time().time(); }
  void Step(int frames = 1) { battle.Step(frames); }
  void StepSeconds(float seconds) { battle.StepSeconds(seconds); }
  template <class F>
  bool StepUntil(F done, float seconds) {
    return battle.StepUntil(done, seconds);
  }

  BattleWorld battle;
};

}  // namespace grombolt
