#pragma once

// One room: its players, its master, its flags and level, its network views and who owns them. The
// room is the authority on who may do what inside it; it never sees another room, and it runs on
// one worker thread only.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/wire/RoomWire.h"
#include "server/RoomLink.h"

namespace grombolt::rooms {

struct RoomOptions {
  std::uint8_t maxPlayers = 2;
  bool visible = true;
  bool open = true;
};

class Room {
 public:
  Room(std::string name, RoomOptions options);

  const std::string& name() const { return name_; }
  bool empty() const { return members_.empty(); }

  // Adds a player: JoinedRoom and the room's views go to it, PlayerEntered to the others.
  wire::PlayerNumber Join(RoomLink& link);
  // Removes a player: its objects are destroyed, what it held returns to the master, the master
  // role moves on when it was the master's, then the others hear that it left.
  void Leave(wire::PlayerNumber player);

  // A room message from a member. Returns why it was refused, or an empty string when it was
  // carried out (or relayed).
  std::string Handle(wire::PlayerNumber from, const wire::Message& message);

  // Relays the latest stream update of each view since the last flush to every other member.
  void FlushStreams();

 private:
  struct Member {
    wire::PlayerNumber number;
    RoomLink* link;
  };
  struct View {
    wire::PlayerNumber owner = 0;  // 0: scene-owned, the master's
    bool created = false;          // false: authored in the level
    bool destroyed = false;        // an authored view destroyed for the room
    wire::Created creation;        // when created
  };

  std::string OnSetRoomFlags(wire::PlayerNumber from, const wire::SetRoomFlags& flags);
  std::string OnLoadLevel(wire::PlayerNumber from, const wire::LoadLevel& load);
  std::string OnCall(wire::PlayerNumber from, const wire::Call& call);
  std::string OnStream(wire::PlayerNumber from, const wire::Stream& stream);
  std::string OnCreate(wire::PlayerNumber from, const wire::Create& create);
  std::string OnDestroy(wire::PlayerNumber from, const wire::Destroy& destroy);
  std::string OnTransfer(wire::PlayerNumber from, const wire::Transfer& transfer);

  // The view as it stands, or null when there is none by that id (authored views always exist
  // until destroyed).
  View* FindView(wire::ViewId id);
  wire::PlayerNumber OwnerOf(const View& view) const { return view.owner ? view.owner : master_; }
  std::string MayCreate(wire::PlayerNumber from, const wire::Create& create);
  // "" when `from` owns the view, else why not.
  std::string CheckOwner(wire::PlayerNumber from, wire::ViewId id, const char* what);
  bool IsMember(wire::PlayerNumber player) const;
  RoomLink* LinkOf(wire::PlayerNumber player) const;
  void DestroyPlayerObjects(wire::PlayerNumber leaver);
  void ReturnHeldViews(wire::PlayerNumber leaver);
  void SendViewsTo(RoomLink& link) const;
  void SendTo(RoomLink& link, const wire::Message& message) const;
  void SendToOthers(wire::PlayerNumber except, const wire::Message& message) const;

  std::string name_;
  RoomOptions options_;
  std::vector<Member> members_;  // in joining order
  wire::PlayerNumber nextNumber_ = 1;
  wire::PlayerNumber master_ = 0;
  std::string level_;
  std::map<wire::ViewId, View> views_;  // ordered, so a joiner gets the views in id order
  std::unordered_map<wire::ViewId, wire::StreamFrom> pendingStreams_;
};

}  // namespace grombolt::rooms
