/*
 * Turns each callback of a room client into one line of text and passes it to sink_. The handlers
 * keep no state of their own; only the joined line looks beyond its arguments, asking the client
 * for the local player's number. The opening words of a line act as its name: ScriptRunner::Await
 * compares line starts, so rewording "connected" or "joined room" here breaks the waits that look
 * for them.
 */
#include "EventPrinter.h"

#include "ValueText.h"

namespace grombolt::roomsclient {

using std::to_string;

void EventPrinter::OnConnectedToMaster() { sink_("connected"); }

void EventPrinter::OnConnectingFailed(const std::string& reason) { sink_("connecting failed: " + reason); }

void EventPrinter::OnConnectionFailed(const std::string& reason) { sink_("connection failed: " + reason); }

void EventPrinter::OnJoinRandomFailed() { sink_("join random failed"); }

void EventPrinter::OnJoinedRoom(const net::RoomInfo& room) {
  // Until SetClient has been called there is no client to ask, and the line then shows player 0.
  const wire::PlayerNumber you = client_ ? client_->localPlayer() : 0;
  sink_("joined room " + room.name + " as " + to_string(you) + " (master " + to_string(room.master) + ")");
}

void EventPrinter::OnLeftRoom() { sink_("left room"); }

void EventPrinter::OnPlayerEntered(wire::PlayerNumber player) { sink_("player entered " + to_string(player)); }

void EventPrinter::OnPlayerLeft(wire::PlayerNumber player) { sink_("player left " + to_string(player)); }

void EventPrinter::OnMasterSwitched(wire::PlayerNumber master) { sink_("master switched " + to_string(master)); }

void EventPrinter::OnRoomFlags(bool visible, bool open) {
  sink_(std::string("room flags ") + (visible ? "visible" : "hidden") + " " + (open ? "open" : "closed"));
}

void EventPrinter::OnLevelLoad(const std::string& scene) { sink_("load " + scene); }

void EventPrinter::OnCall(const wire::CallFrom& call) {
  // FormatValues puts a space before each value, so none is added here: method Fire with the
  // integer 3 ends the line in "Fire i:3".
  sink_("call from " + to_string(call.from) + " view " + to_string(call.view) + " " + call.method +
        FormatValues(call.arguments));
}

void EventPrinter::OnStream(const wire::StreamFrom& update) {
  sink_("stream from " + to_string(update.from) + " view " + to_string(update.view) + FormatValues(update.values));
}

void EventPrinter::OnCreated(const wire::Created& created) {
  sink_("created " + to_string(created.view) + " " + created.templateName + " " +
        (created.sceneObject ? "scene" : "player") + " at " + FormatVector(created.position) + " owner " +
        to_string(created.owner));
}

void EventPrinter::OnDestroyed(wire::ViewId view) { sink_("destroyed " + to_string(view)); }

void EventPrinter::OnOwnerChanged(wire::ViewId view, wire::PlayerNumber owner) {
  sink_("owner of " + to_string(view) + " is " + to_string(owner));
}

}  // namespace grombolt::roomsclient
