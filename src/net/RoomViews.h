#pragma once

#include <string>
#include <string_view>

#include "engine/Template.h"
#include "net/RoomClient.h"
#include "net/RoomState.h"
#include "net/ViewIndex.h"
#include "platform/room.h"

namespace grombolt::net {

// The networked objects of a room as one client holds them: their views by id, made, destroyed
// and handed on here or by the others, and the calls and stream updates that go through them.
class RoomViews {
 public:
  RoomViews(World& world, RoomClient& client, const RoomState& room);

  // A view authored in a level takes its id from there; any view that ends leaves the index.
  void ViewCreated(room::NetworkView& view);
  void ViewDestroyed(const room::NetworkView& view);
  // Whether this client may act for the view: its owner's, or any view's while in no room.
  bool Owns(const room::NetworkView& view) const;

  // What this client does.
  Object* Instantiate(const std::string& templateName, Vector3 position, Quaternion rotation, bool sceneObject);
  void Destroy(room::NetworkView& view);
  void TransferOwnership(room::NetworkView& view, int playerNumber);
  void SendRPC(room::NetworkView& view, std::string_view method, const room::Arguments& arguments);
  void WriteStreams();

  // What the others did.
  void SpawnCreated(const wire::Created& created);
  void DestroyLocalCopy(int viewId);
  void ChangeOwner(int viewId, int owner);
  void ReceiveCall(const wire::CallFrom& call);
  void ReceiveStream(const wire::StreamFrom& update);

  // The room changed.
  void JoinedRoom();
  void LeftRoom();
  void ReturnOrphanedViews();

 private:
  // The template by that name when it carries a NetworkView; empty, after logging, otherwise.
  Template NetworkTemplate(const std::string& templateName);
  Object* SpawnNetworked(const Template& source, Vector3 position, Quaternion rotation, int viewId, int owner);
  bool CanSendCall(const room::NetworkView& view, std::string_view method, const room::Arguments& arguments) const;
  bool MayTransfer(const room::NetworkView& view, int playerNumber) const;

  World& world_;
  RoomClient& client_;
  const RoomState& room_;
  ViewIndex views_;
  // Views of objects spawned for the room take their ids from the room, not from their content.
  bool spawning_ = false;
};

}  // namespace grombolt::net
