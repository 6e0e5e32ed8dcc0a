/*
 * Keeps one client's copies of networked objects in step with the rest of its room. Actions begun
 * here are checked, applied to the local copy and sent through client_; what others did comes in
 * through separate methods that change only the local copy and send nothing, so no action echoes
 * back. The members of room_ are read and not written here, and its master and players must be up
 * to date before JoinedRoom or ReturnOrphanedViews runs. Outside a room the local part still works
 * and nothing is sent.
 */
#include "net/RoomViews.h"

#include <algorithm>
#include <cmath>

#include "engine/ContentError.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "net/UpdateStream.h"
#include "net/WireValues.h"
#include "platform/roomschema.h"

namespace grombolt::net {
namespace {

// The wire reader refuses a message holding an infinity or a NaN, so values are tested before they
// are sent. Vectors are tested by component; types without a float pass.
bool AllFinite(const room::Arguments& values) {
  return std::all_of(values.begin(), values.end(), [](const room::Argument& value) {
    return std::visit(
        [](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, float>) return std::isfinite(v);
          else if constexpr (std::is_same_v<V, Vector2>) return std::isfinite(v.x) && std::isfinite(v.y);
          else if constexpr (std::is_same_v<V, Vector3>) return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
          else return true;
        },
        value);
  });
}

std::string ViewName(const room::NetworkView& view) {
  return "view " + std::to_string(view.viewId()) + " (" + view.object().path() + ")";
}

std::string PlayerName(wire::PlayerNumber player) { return "player " + std::to_string(player); }

}  // namespace

RoomViews::RoomViews(World& world, RoomClient& client, const RoomState& room) : world_(world), client_(client), room_(room) {
  // Views of scenes loaded before the service came.
  for (room::NetworkView* view : world_.FindAll<room::NetworkView>(true)) ViewCreated(*view);
}

void RoomViews::JoinedRoom() {
  // Views authored in the level are the room's, which the master speaks for.
  for (room::NetworkView* view : views_.views()) view->Assign(view->viewId(), room_.master);
}

void RoomViews::LeftRoom() {
  // Has to come first: it drops the views with runtime ids, so the loop below meets only those
  // authored in levels, which keep their ids for the next room and get owner 0.
  views_.ForgetRoomViews();
  for (room::NetworkView* view : views_.views()) view->Assign(view->viewId(), 0);
}

// What a player who left held goes to the master, and with it the scene's views once a master
// who left has been replaced, as the server does.
void RoomViews::ReturnOrphanedViews() {
  // With the master gone too there is nobody to assign to, so the views wait for a later call. If
  // master 1 leaves players 2 and 3, nothing changes until room_.master is, say, 2; then the views
  // of player 1 become player 2's.
  if (!room_.Has(room_.master)) return;
  for (room::NetworkView* view : views_.views()) {
    if (!room_.Has(view->ownerNumber())) view->Assign(view->viewId(), room_.master);
  }
}

void RoomViews::ViewCreated(room::NetworkView& view) {
  // An object being spawned for the room gets its id from SpawnNetworked, a view with authoredId 0
  // has none to take from the level, and a prototype is no object of the scene.
  if (spawning_ || view.authoredId == 0 || view.object().isPrototype()) return;
  if (!views_.Add(view, view.authoredId, room_.joined() ? room_.master : 0)) {
    // Add fails only when another live view holds the id, so the Find below cannot return null.
    Log::Error("Room service: " + view.object().path() + " has the authoredId " + std::to_string(view.authoredId) +
               " of " + ViewName(*views_.Find(view.authoredId)) + "; it is not networked");
  }
}

void RoomViews::ViewDestroyed(const room::NetworkView& view) { views_.Remove(view); }

bool RoomViews::Owns(const room::NetworkView& view) const {
  return !room_.joined() || view.ownerNumber() == room_.you;
}

Template RoomViews::NetworkTemplate(const std::string& templateName) {
  Template source;
  // The name may come from another client's message, so a content error ends here as a log line
  // and an empty template, which both callers take as "make nothing".
  try {
    source = world_.LoadResource(templateName);
  } catch (const ContentError& e) {
    Log::Error(std::string("Room service: ") + e.what());
    return {};
  }
  // SpawnNetworked dereferences the root's NetworkView without a test, so a template lacking one
  // must be stopped here.
  if (source && !source.root()->GetComponent<room::NetworkView>()) {
    Log::Error("Room service: the template \"" + templateName + "\" carries no NetworkView");
    return {};
  }
  return source;
}

Object* RoomViews::Instantiate(const std::string& templateName, Vector3 position, Quaternion rotation, bool sceneObject) {
  // Scene objects share one id range for the whole room; if clients other than the master also
  // picked from it, two could give out the same id.
  if (sceneObject && room_.joined() && !room_.isMaster()) {
    Log::Error("Room service: only the room's master makes scene objects; \"" + templateName + "\" not made");
    return nullptr;
  }
  // The receiving side refuses a longer name, so the object would exist here and nowhere else.
  if (templateName.size() > wire::kMaxNameBytes) {
    Log::Error("Room service: the template name \"" + templateName + "\" is too long to send");
    return nullptr;
  }
  const Template source = NetworkTemplate(templateName);
  if (!source) return nullptr;
  int viewId = 0;
  if (room_.joined()) {
    // Each player has a range of its own, so clients can pick ids without asking each other. Were
    // kViewsPerPlayer 1000, player 2 would use 2001 to 2999, while runtime scene objects would end
    // at 999.
    const int first = sceneObject ? static_cast<int>(wire::kFirstRuntimeSceneView) : room_.you * static_cast<int>(wire::kViewsPerPlayer) + 1;
    const int last = sceneObject ? static_cast<int>(wire::kViewsPerPlayer) - 1 : first + static_cast<int>(wire::kViewsPerPlayer) - 2;
    viewId = views_.NextFree(first, last);
    if (viewId == 0) {
      Log::Error("Room service: every view id from " + std::to_string(first) + " to " + std::to_string(last) +
                 " is taken; \"" + templateName + "\" not made");
      return nullptr;
    }
  }
  Object* made = SpawnNetworked(source, position, rotation, viewId, sceneObject ? room_.master : room_.you);
  // The others are told only once the local copy exists, so a failed spawn announces nothing. Id 0
  // means there was no room when the object was made.
  if (made && viewId != 0) {
    client_.SendCreate(wire::Create{static_cast<wire::ViewId>(viewId), sceneObject, templateName, ToWire(position), ToWire(rotation)});
  }
  return made;
}

Object* RoomViews::SpawnNetworked(const Template& source, Vector3 position, Quaternion rotation, int viewId, int owner) {
  // Raised just around Spawn so that ViewCreated, should it be called for the new view meanwhile,
  // does not index it under an authoredId carried by the template.
  spawning_ = true;
  Object* made = world_.Spawn(source, position, rotation);
  spawning_ = false;
  if (!made) return nullptr;
  room::NetworkView& view = *made->GetComponent<room::NetworkView>();
  // Both callers have looked the id up beforehand, so the result of Add is not tested. An object
  // made outside a room has id 0 and stays out of the index.
  if (viewId != 0) views_.Add(view, viewId, owner);
  return made;
}

void RoomViews::SpawnCreated(const wire::Created& created) {
  const int viewId = static_cast<int>(created.view);
  // Noted before the checks below, so the id counts as handed out even if no copy gets made here.
  if (created.sceneObject) views_.NoteGiven(static_cast<int>(wire::kFirstRuntimeSceneView), viewId);
  if (room::NetworkView* known = views_.Find(viewId)) {
    Log::Warning("Room service: " + PlayerName(created.owner) + " made \"" + created.templateName + "\" as " +
                 ViewName(*known) + ", which is here already; not made again");
    return;
  }
  const Template source = NetworkTemplate(created.templateName);
  if (!source) return;
  // Owner 0 in the message stands for the room itself, whose views the master holds.
  const int owner = created.owner != 0 ? static_cast<int>(created.owner) : room_.master;
  SpawnNetworked(source, FromWire(created.position), FromWire(created.rotation), viewId, owner);
}

void RoomViews::Destroy(room::NetworkView& view) {
  if (!Owns(view)) {
    Log::Warning("Room service: only its owner destroys " + ViewName(view) + ", which is " + PlayerName(view.ownerNumber()) + "'s");
    return;
  }
  // A view made outside a room has no id the others would know, so its end stays local.
  if (room_.joined() && view.viewId() != 0) client_.SendDestroy(static_cast<wire::ViewId>(view.viewId()));
  // The index entry goes while the view still exists; a later ViewDestroyed for it then finds
  // nothing of its own to erase.
  views_.Remove(view);
  world_.Destroy(view.object());
}

// Ownership is not tested and nothing is sent: the removal was decided elsewhere and this client
// only follows it.
void RoomViews::DestroyLocalCopy(int viewId) {
  room::NetworkView* view = views_.Find(viewId);
  if (!view) {
    Log::Warning("Room service: view " + std::to_string(viewId) + " was destroyed for the room but is not here");
    return;
  }
  views_.Remove(*view);
  world_.Destroy(view->object());
}

bool RoomViews::MayTransfer(const room::NetworkView& view, int playerNumber) const {
  if (!room_.joined()) return true;
  // Anyone may take a view the master holds for the room, as pickups are taken.
  const bool takingFromRoom = playerNumber == room_.you && view.ownerNumber() == room_.master;
  // With this client as player 2 and the master as 1, a view of player 1 may go to 2 but not to 3,
  // and a view of player 3 may not be moved at all from here.
  if (Owns(view) || takingFromRoom) return true;
  Log::Warning("Room service: " + ViewName(view) + " is " + PlayerName(view.ownerNumber()) + "'s; only its owner hands it on");
  return false;
}

// A view handed to a player who is not in the room (a bot game gives the second tank to the player
// 2 who never came) is no longer this client's, but nobody else is told: the server would refuse it.
void RoomViews::TransferOwnership(room::NetworkView& view, int playerNumber) {
  if (!MayTransfer(view, playerNumber)) return;
  // Assigned before anything is sent, so Owns already answers for the new owner when this returns,
  // without waiting for the server.
  view.Assign(view.viewId(), playerNumber);
  if (!room_.joined() || view.viewId() == 0) return;
  if (!room_.Has(playerNumber)) {
    Log::Info("Room service: " + ViewName(view) + " goes to " + PlayerName(playerNumber) +
              ", who is not in the room; only this client knows");
    return;
  }
  client_.SendTransfer(static_cast<wire::ViewId>(view.viewId()), static_cast<wire::PlayerNumber>(playerNumber));
}

void RoomViews::ChangeOwner(int viewId, int owner) {
  // As in SpawnCreated, owner 0 means the master. An id not known here is passed over.
  if (room::NetworkView* view = views_.Find(viewId)) view->Assign(viewId, owner != 0 ? owner : room_.master);
}


bool RoomViews::CanSendCall(const room::NetworkView& view, std::string_view method,
                                    const room::Arguments& arguments) const {
  // The tests mirror the limits of the wire reader, which would refuse the whole message. The
  // first one that fails gives the logged reason.
  std::string problem;
  if (method.size() > wire::kMaxNameBytes) problem = "its name is longer than " + std::to_string(wire::kMaxNameBytes) + " bytes";
  else if (arguments.size() > wire::kMaxValues) problem = "it has more than " + std::to_string(wire::kMaxValues) + " arguments";
  else if (!AllFinite(arguments)) problem = "an argument is not a finite number";
  if (problem.empty()) return true;
  Log::Error("Room service: remote call \"" + std::string(method) + "\" through " + ViewName(view) + " not made: " + problem);
  return false;
}

void RoomViews::SendRPC(room::NetworkView& view, std::string_view method, const room::Arguments& arguments) {
  if (!CanSendCall(view, method, arguments)) return;
  // The sender's own copy runs first, inside the call, as the game relies on.
  if (!room::InvokeRemote(view, method, arguments, "this client")) return;
  // Reached only if the local run succeeded, so a call that failed here is not passed on.
  if (room_.joined() && view.viewId() != 0) {
    client_.SendCall(static_cast<wire::ViewId>(view.viewId()), std::string(method), ToWire(arguments));
  }
}

// Any player may call through a view, whoever owns it, so ownership is not tested. The call is
// only run here, never sent on.
void RoomViews::ReceiveCall(const wire::CallFrom& call) {
  room::NetworkView* view = views_.Find(static_cast<int>(call.view));
  if (!view) {
    Log::Warning("Room service: remote call \"" + call.method + "\" from " + PlayerName(call.from) + " dropped: no view " +
                 std::to_string(call.view) + " here");
    return;
  }
  room::InvokeRemote(*view, call.method, FromWire(call.arguments), PlayerName(call.from));
}

void RoomViews::ReceiveStream(const wire::StreamFrom& update) {
  room::NetworkView* view = views_.Find(static_cast<int>(update.view));
  // An update sent before the view changed hands is stale.
  if (!view || Owns(*view)) return;
  // The cast gives null both when nothing is observed and when the observed component does not
  // take part in streams; the update is then dropped.
  if (auto* observed = dynamic_cast<room::StreamObserved*>(view->observed.get())) {
    UpdateStream reading(FromWire(update.values));
    observed->OnSerializeView(reading);
  }
}

void RoomViews::WriteStreams() {
  if (!room_.joined()) return;
  for (room::NetworkView* view : views_.views()) {
    auto* observed = dynamic_cast<room::StreamObserved*>(view->observed.get());
    // Only the owner writes a view's stream, otherwise two clients would send competing states for
    // it. Objects inactive in the hierarchy send nothing.
    if (!observed || !Owns(*view) || !view->object().activeInHierarchy()) continue;
    UpdateStream writing;
    observed->OnSerializeView(writing);
    // A component that wrote nothing this time costs no message.
    if (writing.values().empty()) continue;
    // An update the receivers would refuse is held back here; the loop goes on, so one bad stream
    // does not stop the others.
    if (writing.values().size() > wire::kMaxValues || !AllFinite(writing.values())) {
      Log::Error("Room service: the stream of " + ViewName(*view) + " has more than " + std::to_string(wire::kMaxValues) +
                 " values or one that is not a finite number; not sent");
      continue;
    }
    client_.SendStream(static_cast<wire::ViewId>(view->viewId()), ToWire(writing.values()));
  }
}

}  // namespace grombolt::net
