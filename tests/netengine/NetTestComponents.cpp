/*
 * Provides components whose effects tests can read back after messages have crossed the network.
 * One turns each remote call it receives into a line of text, so a test compares lists of strings
 * instead of arguments. The other writes its fields into a stream on the owning side and reads
 * them back in the same order elsewhere. Registration ties both, and the network view they work
 * through, to the names that content uses.
 */
#include "NetTestComponents.h"

#include <sstream>

#include "platform/roomschema.h"
#include "platform/schema.h"

namespace grombolt::test {

// `Press` is registered as a plain method and not as remotely callable, so a remote call to it has
// to be refused.
void CallRecorder::Describe(ComponentKind& kind) {
  kind.Field("callOnStart", &CallRecorder::callOnStart).Method("Press", &CallRecorder::Press);
  room::RemoteCallable(kind, "Hit", &CallRecorder::Hit);
  room::RemoteCallable(kind, "Speed", &CallRecorder::Speed);
  room::RemoteCallable(kind, "Aim", &CallRecorder::Aim);
  room::RemoteCallable(kind, "Move", &CallRecorder::Move);
  room::RemoteCallable(kind, "Arm", &CallRecorder::Arm);
  room::RemoteCallable(kind, "Mixed", &CallRecorder::Mixed);
}

void CallRecorder::Start() {
  started = true;
  room::RoomService* service = room::RoomService::Of(world());
  // Only the master sends, so the start call goes out once per room and not once per client.
  if (callOnStart.empty() || !service || !service->isMasterClient()) return;
  GetComponent<room::NetworkView>()->RPC(callOnStart, {42});
}

void CallRecorder::Record(std::string call) {
  // Once false it stays false, so a single early call remains visible at the end.
  startedBeforeEveryCall = startedBeforeEveryCall && started;
  if (watched) ownedWatchedAtCalls.push_back(watched->IsMine());
  calls.push_back(std::move(call));
}

void CallRecorder::Hit(int damage) { Record("Hit " + std::to_string(damage)); }

void CallRecorder::Speed(float speed) {
  std::ostringstream text;
  text << "Speed " << speed;
  Record(text.str());
}

void CallRecorder::Aim(Vector2 sub) {
  std::ostringstream text;
  text << "Aim " << sub.x << "," << sub.y;
  Record(text.str());
}

void CallRecorder::Move(Vector3 position) {
  std::ostringstream text;
  text << "Move " << position.x << "," << position.y << "," << position.z;
  Record(text.str());
}

void CallRecorder::Arm(TestWeapon weapon) { Record("Arm " + std::to_string(static_cast<int>(weapon))); }

void CallRecorder::Mixed(int count, float scale, const Vector3& at) {
  std::ostringstream text;
  text << "Mixed " << count << " " << scale << " " << at.x << "," << at.y << "," << at.z;
  Record(text.str());
}

void CallRecorder::Press() { Record("Press"); }

void StateStreamer::OnSerializeView(room::Stream& stream) {
  if (stream.isWriting()) {
    stream.Send(position);
    stream.Send(count);
    return;
  }
  room::Argument read = Vector3{};
  // A failed read leaves the field at its last value, yet the update is still counted below.
  if (stream.Receive(read)) position = std::get<Vector3>(read);
  read = 0.0f;
  if (stream.Receive(read)) count = std::get<float>(read);
  ++updatesRead;
}

void RegisterNetTestComponents(ComponentRegistry& registry) {
  registry.Register<room::NetworkView>("NetworkView");
  registry.Register<CallRecorder>("CallRecorder");
  registry.Register<StateStreamer>("StateStreamer");
}

}  // namespace grombolt::test
