#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/room.h"

namespace grombolt::test {

enum class TestWeapon { OneBounce = 0, Triple = 1, Curve = 2, FireBall = 3 };

// Writes down every remote call that reaches it, and whether its object had started by then.
class CallRecorder : public Component {
 public:
  static void Describe(ComponentKind& kind);

  void Start() override;
  void Hit(int damage);
  void Speed(float speed);
  void Aim(Vector2 sub);
  void Move(Vector3 position);
  void Arm(TestWeapon weapon);
  void Mixed(int count, float scale, const Vector3& at);
  // Callable from content (a button), not over the network.
  void Press();

  // A call the master's copy sends through the object's view when it starts, as a scene's
  // controller sends its start signal.
  std::string callOnStart;
  bool started = false;
  std::vector<std::string> calls;
  bool startedBeforeEveryCall = true;
  // Whether this client owned `watched` as each call arrived.
  Ref<room::NetworkView> watched;
  std::vector<bool> ownedWatchedAtCalls;

 private:
  void Record(std::string call);
};

// Streams a position and a count from the view's owner; the others keep the latest they read.
class StateStreamer : public Component, public room::StreamObserved {
 public:
  void OnSerializeView(room::Stream& stream) override;

  Vector3 position;
  float count = 0;
  int updatesRead = 0;
};

void RegisterNetTestComponents(ComponentRegistry& registry);

}  // namespace grombolt::test
