#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/TemplateLibrary.h"
#include "engine/World.h"
#include "platform/room.h"
#include "platform/roomschema.h"

namespace grombolt::test {

// A room of two that answers at once, for what one client decides alone: this client is player
// `you` and the room's master is `master`. Calls run here at once, as the room runs the sender's,
// and what the room was asked to make is written down; a name that is also one of the game's
// templates is made from it, so that the enemies of a wave live and count in the battle.
class SpawnRooms : public room::RoomService {
 public:
  struct Made {
    std::string templateName;
    Vector3 position;
    Quaternion rotation;
  };

  explicit SpawnRooms(World& world) : world_(world) {}

  int you = 1;
  int master = 1;
  std::vector<Made> made;
  std::vector<std::string> calls;

  // The master leaves the room, told as the room server tells it: first who the new master is,
  // then that the old one left, and only then do the old master's views come to the new one.
  void MasterLeaves(int newMaster) {
    const room::Player leaver{master, false, false};
    master = newMaster;
    for (room::RoomCallbacks* callbacks : std::vector(callbacks_)) callbacks->OnMasterClientSwitched({newMaster, newMaster == you, true});
    for (const Ref<room::NetworkView>& view : views_) {
      if (view) view->Assign(view->viewId(), master);
    }
    for (room::RoomCallbacks* callbacks : std::vector(callbacks_)) callbacks->OnPlayerLeftRoom(leaver);
  }
  // A call from the other client arriving here.
  static void Deliver(room::NetworkView& view, std::string_view method, const room::Arguments& arguments) {
    room::InvokeRemote(view, method, arguments, "the other client");
  }
  int MadeOf(const std::string& templateName) const {
    return static_cast<int>(std::count_if(made.begin(), made.end(), [&](const Made& m) { return m.templateName == templateName; }));
  }

  void SetSendRate(int) override {}
  void SetSerializationRate(int) override {}
  void SetAutomaticallySyncScene(bool) override {}
  void ConnectUsingSettings(const std::string&) override {}
  void JoinRandomRoom() override {}
  void CreateRoom(int) override {}
  void Disconnect() override {}
  room::ClientState state() const override { return room::ClientState::Joined; }
  bool isMasterClient() const override { return you == master; }
  int localPlayerNumber() const override { return you; }
  std::vector<room::Player> players() const override { return {{1, you == 1, master == 1}, {2, you == 2, master == 2}}; }
  int maxPlayers() const override { return 2; }
  void SetRoomVisible(bool) override {}
  void SetRoomOpen(bool) override {}
  void LoadLevel(const std::string&) override {}
  Object* InstantiatePlayerObject(const std::string& templateName, Vector3 position, Quaternion rotation) override {
    return Make(templateName, position, rotation);
  }
  Object* InstantiateSceneObject(const std::string& templateName, Vector3 position, Quaternion rotation) override {
    return Make(templateName, position, rotation);
  }
  void Destroy(room::NetworkView& view) override { world_.Destroy(view.object()); }
  void ViewCreated(room::NetworkView& view) override {
    view.Assign(static_cast<int>(views_.size()) + 1, master);
    views_.emplace_back(&view);
  }
  void SendRPC(room::NetworkView& view, std::string_view method, const room::Arguments& arguments) override {
    calls.emplace_back(method);
    room::InvokeRemote(view, method, arguments, "this client");
  }
  void TransferOwnership(room::NetworkView& view, int playerNumber) override { view.Assign(view.viewId(), playerNumber); }

 protected:
  void AddCallbacks(room::RoomCallbacks& callbacks) override { callbacks_.push_back(&callbacks); }
  void RemoveCallbacks(room::RoomCallbacks& callbacks) override { std::erase(callbacks_, &callbacks); }

 private:
  Object* Make(const std::string& templateName, Vector3 position, Quaternion rotation) {
    made.push_back({templateName, position, rotation});
    if (!std::filesystem::exists(world_.templates().FileOf(templateName, TemplateSource::Templates))) return nullptr;
    return world_.Spawn(world_.templates().Get(templateName, TemplateSource::Templates), position, rotation);
  }

  World& world_;
  std::vector<Ref<room::NetworkView>> views_;
  std::vector<room::RoomCallbacks*> callbacks_;
};

}  // namespace grombolt::test
