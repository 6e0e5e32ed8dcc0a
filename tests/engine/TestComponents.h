#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

#include "platform/schema.h"

namespace grombolt::test {

// Every life-cycle call lands here as "<object>.<Call>", in order.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Recorder : public Component {
 public:
  static void Describe(ComponentKind& kind) { kind.Field("label", &Recorder::label); }
  void Created() override { Note("Created"); }
  void BecameActive() override { Note("Enabled"); }
  void Start() override { Note("Start"); }
  void Frame() override { Note("Frame"); }
  void PhysicsStep() override { Note("PhysicsStep"); }
  void LateFrame() override { Note("LateFrame"); }
  void BecameInactive() override { Note("Disabled"); }
  void Destroyed() override { Note("Destroyed"); }

  std::string label;

 private:
  void Note(const char* call) { Journal().push_back((label.empty() ? object().name() : label) + "." + call); }
};

// Fields of every kind the content reader knows, with references to check remapping.
class Gadget : public Component {
 public:
  enum class Mode { Idle, Busy };
  static void Describe(ComponentKind& kind);
  void Poke(int times, std::string why) { pokes += times, lastReason = std::move(why); }
  void Reset() { pokes = 0; }

  int count = 0;
  float speed = 1;
  bool armed = false;
  std::string title;
  Vector3 offset;
  Color tint = Color::white();
  Mode mode = Mode::Idle;
  LayerMask mask;
  Template prefab;
  Ref<Object> target;
  Ref<Gadget> partner;
  std::vector<Ref<Object>> targets;
  std::vector<int> numbers;
  int pokes = 0;
  std::string lastReason;
};

// Spawns a copy of `prefab` from its Frame step once, to check what spawned objects go through.
class SpawnOnFrame : public Component {
 public:
  static void Describe(ComponentKind& kind) { kind.Field("prefab", &SpawnOnFrame::prefab); }
  void Frame() override {
    if (!done) world().Spawn(prefab, {}, Quaternion::identity());
    done = true;
  }
  Template prefab;
  bool done = false;
};

void RegisterTestComponents(ComponentRegistry& registry);

}  // namespace grombolt::test

template <>
struct grombolt::EnumNames<grombolt::test::Gadget::Mode> {
  static constexpr std::array names{"Idle", "Busy"};
};
