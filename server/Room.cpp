/*
 * Applies each member's message to the room's state and relays the outcome to the other members.
 * Handle picks the handler, which checks rights first and answers a refusal with its reason
 * instead of relaying. A stored owner of 0 means the scene, and OwnerOf resolves it to the current
 * master, so such views follow the master role without being rewritten. Stream updates wait in
 * pendingStreams_ until FlushStreams. The room does no locking and does not own its links, so a
 * link must stay valid until its player leaves.
 */
#include "server/Room.h"

#include <algorithm>

namespace grombolt::rooms {
namespace {

using wire::kFirstRuntimeSceneView;
using wire::kViewsPerPlayer;
using wire::PlayerNumber;
using wire::ViewId;

// Ids are split by range: the level's own views come first, then scene objects made at run time up
// to kViewsPerPlayer, then one block for each player.
bool IsAuthored(ViewId id) { return id < kFirstRuntimeSceneView; }
bool IsRuntimeScene(ViewId id) { return id >= kFirstRuntimeSceneView && id < kViewsPerPlayer; }
// The player whose own objects take this id, 0 for scene ids and the unused n * 1000.
PlayerNumber PlayerOfId(ViewId id) { return id % kViewsPerPlayer == 0 ? 0 : id / kViewsPerPlayer; }

std::string ViewText(ViewId id) { return "view " + std::to_string(id); }
std::string PlayerText(PlayerNumber player) { return "player " + std::to_string(player); }

// Joins the lambdas into one visitor. An exact parameter type beats the generic lambda, so that
// one catches just the messages without a handler of their own.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

}  // namespace

Room::Room(std::string name, RoomOptions options) : name_(std::move(name)), options_(options) {}

PlayerNumber Room::Join(RoomLink& link) {
  // Numbers only go up and are not reused, so a newcomer never inherits the id block of someone
  // who left. Join checks neither `open` nor maxPlayers; that is settled before it is called.
  PlayerNumber number = nextNumber_++;
  members_.push_back({number, &link});
  if (!master_) master_ = number;

  wire::JoinedRoom joined{name_, number, master_, options_.maxPlayers, options_.visible, options_.open, {}, level_};
  for (const Member& member : members_) joined.players.push_back(member.number);
  // JoinedRoom goes first, so the joiner knows its number and the master before views that name
  // owners arrive.
  SendTo(link, joined);
  SendViewsTo(link);
  SendToOthers(number, wire::PlayerEntered{number});
  return number;
}

void Room::Leave(PlayerNumber player) {
  auto leaver = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.number == player; });
  if (leaver == members_.end()) return;
  // Removed before anything is announced, so the messages below go only to those who stay.
  members_.erase(leaver);
  // Otherwise the next flush would relay an update from a player the others were told is gone.
  std::erase_if(pendingStreams_, [&](const auto& pending) { return pending.second.from == player; });
  bool wasMaster = player == master_;
  // Members keep joining order, so the first one left has the lowest number.
  if (wasMaster) master_ = members_.empty() ? 0 : members_.front().number;
  if (members_.empty()) return;

  // master_ is already the new one here, so the views handed back are announced with the right
  // owner even though MasterSwitched follows them.
  DestroyPlayerObjects(player);
  ReturnHeldViews(player);
  if (wasMaster) SendToOthers(0, wire::MasterSwitched{master_});
  SendToOthers(0, wire::PlayerLeft{player});
}

void Room::DestroyPlayerObjects(PlayerNumber leaver) {
  // Goes by id, not by owner: what the leaver created is destroyed even if it was transferred to
  // someone else since. With blocks of 1000, player 2 loses 2001 to 2999.
  auto first = views_.lower_bound(leaver * kViewsPerPlayer + 1);
  auto last = views_.lower_bound((leaver + 1) * kViewsPerPlayer);
  for (auto it = first; it != last; ++it) {
    pendingStreams_.erase(it->first);
    SendToOthers(0, wire::Destroyed{it->first});
  }
  views_.erase(first, last);
}

void Room::ReturnHeldViews(PlayerNumber leaver) {
  for (auto& [id, view] : views_) {
    // The leaver's own objects are gone by now, so what matches is a scene view or another
    // player's object that it had taken over.
    if (view.owner != leaver) continue;
    view.owner = 0;
    SendToOthers(0, wire::OwnerChanged{id, master_});
  }
}

std::string Room::Handle(PlayerNumber from, const wire::Message& message) {
  return std::visit(Overloaded{
                        [&](const wire::SetRoomFlags& m) { return OnSetRoomFlags(from, m); },
                        [&](const wire::LoadLevel& m) { return OnLoadLevel(from, m); },
                        [&](const wire::Call& m) { return OnCall(from, m); },
                        [&](const wire::Stream& m) { return OnStream(from, m); },
                        [&](const wire::Create& m) { return OnCreate(from, m); },
                        [&](const wire::Destroy& m) { return OnDestroy(from, m); },
                        [&](const wire::Transfer& m) { return OnTransfer(from, m); },
                        [](const auto&) { return std::string("not a message for a room"); },
                    },
                    message);
}

std::string Room::OnSetRoomFlags(PlayerNumber from, const wire::SetRoomFlags& flags) {
  if (from != master_) return "SetRoomFlags from " + PlayerText(from) + ", not the master";
  // This is the room's own copy; the matchmaker keeps another, changed through FlagsChanged.
  options_.visible = flags.visible;
  options_.open = flags.open;
  SendToOthers(from, wire::RoomFlags{flags.visible, flags.open});
  return {};
}

std::string Room::OnLoadLevel(PlayerNumber from, const wire::LoadLevel& load) {
  if (from != master_) return "LoadLevel from " + PlayerText(from) + ", not the master";
  if (load.scene.empty()) return "LoadLevel without a scene";
  // Kept for later joiners, who get it in JoinedRoom.
  level_ = load.scene;
  SendToOthers(from, wire::LevelLoad{load.scene});
  return {};
}

std::string Room::OnCall(PlayerNumber from, const wire::Call& call) {
  // Any member may call on any existing view; ownership is not required.
  if (!FindView(call.view)) return "Call \"" + call.method + "\" to " + ViewText(call.view) + ", which the room does not have";
  if (call.method.empty()) return "Call without a method name";
  SendToOthers(from, wire::CallFrom{from, call.view, call.method, call.arguments});
  return {};
}

std::string Room::OnStream(PlayerNumber from, const wire::Stream& stream) {
  // Streams travel unreliably beside the reliable channel, so the first updates of a new view may
  // overtake its Create, and the last ones of a destroyed view its Destroy: those are dropped
  // quietly. Someone else's view is still refused.
  if (!FindView(stream.view)) return {};
  if (std::string refusal = CheckOwner(from, stream.view, "Stream"); !refusal.empty()) return refusal;
  // Overwrites an update still waiting, so three updates between two flushes go out as one, the
  // latest.
  pendingStreams_[stream.view] = wire::StreamFrom{from, stream.view, stream.values};
  return {};
}

std::string Room::MayCreate(PlayerNumber from, const wire::Create& create) {
  std::string what = "Create of " + ViewText(create.view);
  if (IsAuthored(create.view)) return what + ": ids below " + std::to_string(kFirstRuntimeSceneView) + " are the level's own";
  if (IsRuntimeScene(create.view)) {
    if (from != master_) return what + " by " + PlayerText(from) + ": scene objects are the master's to make";
    if (!create.sceneObject) return what + ": a scene id for a player object";
  } else {
    // Player 2 may use 2001 but not 3001. An id such as 2000 gives player 0, which no member has,
    // so it is refused for everyone.
    if (PlayerOfId(create.view) != from) return what + " by " + PlayerText(from) + ": the id is not among its own";
    if (create.sceneObject) return what + ": a player's id for a scene object";
  }
  if (create.templateName.empty()) return what + " without a template";
  if (views_.contains(create.view)) return what + ", which exists already";
  return {};
}

std::string Room::OnCreate(PlayerNumber from, const wire::Create& create) {
  if (std::string refusal = MayCreate(from, create); !refusal.empty()) return refusal;
  View& view = views_[create.view];
  view.owner = create.sceneObject ? 0 : from;
  view.created = true;
  // The owner is stored as 0 and filled in on each send, because a transfer or a new master can
  // change it after creation.
  view.creation = {0, create.view, create.sceneObject, create.templateName, create.position, create.rotation};
  wire::Created created = view.creation;
  created.owner = OwnerOf(view);
  SendToOthers(from, created);
  return {};
}

std::string Room::OnDestroy(PlayerNumber from, const wire::Destroy& destroy) {
  if (std::string refusal = CheckOwner(from, destroy.view, "Destroy"); !refusal.empty()) return refusal;
  // A waiting update would otherwise be flushed after the view is gone.
  pendingStreams_.erase(destroy.view);
  // FindView takes an authored id without an entry as an untouched view, so erasing it would bring
  // the view back. The entry stays, marked destroyed, and joiners are told; a run-time id is
  // erased and can be created again.
  if (IsAuthored(destroy.view)) {
    views_[destroy.view].destroyed = true;
  } else {
    views_.erase(destroy.view);
  }
  SendToOthers(from, wire::Destroyed{destroy.view});
  return {};
}

std::string Room::OnTransfer(PlayerNumber from, const wire::Transfer& transfer) {
  View* view = FindView(transfer.view);
  std::string what = "Transfer of " + ViewText(transfer.view) + " to " + PlayerText(transfer.owner);
  if (!view) return what + ": the room has no such view";
  if (!IsMember(transfer.owner)) return what + ", who is not in the room";
  bool owns = OwnerOf(*view) == from;
  // Any member may take a scene view for itself but not hand it to a third: with master 1, player
  // 3 may transfer it to 3, not to 2.
  bool takesSceneView = view->owner == 0 && transfer.owner == from;
  if (!owns && !takesSceneView) {
    // The sender believes it holds the view now (it was beaten to a pickup, say): tell it who does.
    if (RoomLink* link = LinkOf(from)) SendTo(*link, wire::OwnerChanged{transfer.view, OwnerOf(*view)});
    return what + " by " + PlayerText(from) + ", the owner is " + PlayerText(OwnerOf(*view));
  }
  // A master that transfers a scene view to itself stores its number in place of 0, and from then
  // on others can no longer take it.
  view->owner = transfer.owner;
  SendToOthers(from, wire::OwnerChanged{transfer.view, transfer.owner});
  return {};
}

Room::View* Room::FindView(ViewId id) {
  auto found = views_.find(id);
  // A destroyed entry has to give null here, before the authored case below can count the id as
  // existing.
  if (found != views_.end()) return found->second.destroyed ? nullptr : &found->second;
  // An authored view nobody has touched yet: it exists, owned by the scene.
  return IsAuthored(id) ? &views_[id] : nullptr;
}

std::string Room::CheckOwner(PlayerNumber from, ViewId id, const char* what) {
  View* view = FindView(id);
  std::string text = std::string(what) + " of " + ViewText(id);
  if (!view) return text + ": the room has no such view";
  if (OwnerOf(*view) != from) return text + " by " + PlayerText(from) + ", the owner is " + PlayerText(OwnerOf(*view));
  return {};
}

bool Room::IsMember(PlayerNumber player) const { return LinkOf(player) != nullptr; }

RoomLink* Room::LinkOf(PlayerNumber player) const {
  for (const Member& member : members_)
    if (member.number == player) return member.link;
  return nullptr;
}

void Room::SendViewsTo(RoomLink& link) const {
  for (const auto& [id, view] : views_) {
    // Created views are sent whole with their present owner, authored ones only where they differ
    // from the level. An entry FindView added for an untouched view therefore sends nothing.
    if (view.created) {
      wire::Created created = view.creation;
      created.owner = OwnerOf(view);
      SendTo(link, created);
    } else if (view.destroyed) {
      SendTo(link, wire::Destroyed{id});
    } else if (view.owner) {
      SendTo(link, wire::OwnerChanged{id, view.owner});
    }
  }
}

void Room::FlushStreams() {
  for (const auto& [id, update] : pendingStreams_) SendToOthers(update.from, update);
  pendingStreams_.clear();
}

void Room::SendTo(RoomLink& link, const wire::Message& message) const {
  std::vector<std::uint8_t> bytes = wire::Encode(message);
  link.Send(bytes, wire::ChannelOf(message));
}

void Room::SendToOthers(PlayerNumber except, const wire::Message& message) const {
  // Skips the encoding when nobody would receive it. No player is numbered 0, so an `except` of 0
  // reaches every member.
  if (members_.size() < 2 && (members_.empty() || members_.front().number == except)) return;
  std::vector<std::uint8_t> bytes = wire::Encode(message);
  for (const Member& member : members_)
    if (member.number != except) member.link->Send(bytes, wire::ChannelOf(message));
}

}  // namespace grombolt::rooms
