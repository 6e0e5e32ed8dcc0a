#pragma once

// The realtime room service that co-op battles run on: rooms of players with one master client,
// random matchmaking, networked objects carrying a `NetworkView` (a room-wide id and an owner),
// remote calls by method name, per-view state streams, networked creation from templates by name,
// networked destruction, ownership transfer and level loading for the whole room.
//
// Everything the service reports — events, remote calls, stream updates, creations, destructions,
// ownership changes — is delivered on the world's main thread between frames. Messages of one
// sender keep their order. While a level the room loads is still loading here, what arrives for
// the room waits and is delivered once the level's objects exist.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Component.h"
#include "engine/EngineSystem.h"
#include "engine/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace grombolt {

class ComponentKind;
class World;

namespace room {

// The player weapon type on the wire, by its integer code.
struct WeaponCode {
  int code = 0;
};
using Argument = std::variant<int, float, Vector2, Vector3, WeaponCode>;
using Arguments = std::vector<Argument>;

enum class ClientState { Disconnected, Connecting, ConnectedToMaster, Joining, Joined, Leaving };

struct Player {
  int number = 0;  // 1, 2, … in joining order
  bool isLocal = false;
  bool isMaster = false;
};

// The room events a component handles: derive from it and register with RoomService::Listen
// (the registration ends when the returned handle goes).
class RoomCallbacks {
 public:
  virtual ~RoomCallbacks() = default;
  virtual void OnConnectedToMaster() {}
  virtual void OnJoinRandomFailed() {}
  virtual void OnJoinedRoom() {}
  virtual void OnPlayerEnteredRoom(const Player& player) { (void)player; }
  virtual void OnPlayerLeftRoom(const Player& player) { (void)player; }
  virtual void OnMasterClientSwitched(const Player& newMaster) { (void)newMaster; }
  // An established connection was lost.
  virtual void OnConnectionFail(const std::string& reason) { (void)reason; }
  // Connecting to the service failed.
  virtual void OnFailedToConnect(const std::string& reason) { (void)reason; }
};

// One state-stream update of a view: written by the owner, read by the others in the same order.
class Stream {
 public:
  virtual ~Stream() = default;
  virtual bool isWriting() const = 0;
  virtual void Send(const Argument& value) = 0;
  // The next value read into `value`, which must already hold a value of the type expected (e.g.
  // `room::Argument value = Vector3{};`); false, and nothing read, when the update has no more or
  // the next one is of another type.
  virtual bool Receive(Argument& value) = 0;
};

// A component a NetworkView observes: its owner's copy writes its state, the others read it.
class StreamObserved {
 public:
  virtual ~StreamObserved() = default;
  virtual void OnSerializeView(Stream& stream) = 0;
};

class NetworkView : public Component {
 public:
  static void Describe(ComponentKind& kind);

  int viewId() const { return viewId_; }
  // The owning player's number; a scene object's view is the master's. 0 while in no room.
  int ownerNumber() const { return owner_; }
  // True on the owner's client. Out of a room every view is this client's: nobody else can act.
  bool IsMine() const;
  // To every client of the room, the sender included: the sender's copy runs before this returns.
  void RPC(std::string_view method, const Arguments& arguments = {});
  // Takes effect here at once; reaches the others before this client's later calls.
  void TransferOwnership(int playerNumber);
  void RequestOwnership();

  // Content: the id of a view authored in a level (below 100), the same on every client; 0 for one
  // made by creation, which assigns it.
  int authoredId = 0;
  // The component whose state the view streams, a StreamObserved; none for no stream.
  Ref<Component> observed;

  // The room service's own bookkeeping.
  void Assign(int viewId, int owner) { viewId_ = viewId, owner_ = owner; }
  void Created() override;
  void Destroyed() override;

 private:
  int viewId_ = 0;
  int owner_ = 0;
};

class RoomService : public EngineSystem {
 public:
  // The world's service (a test's fake when one is there), else the client of the room server. It
  // adds a system to the world: call it from a component, not from inside a system's own step.
  static RoomService& Install(World& world);
  static RoomService* Of(const World& world);

  class Listening {
   public:
    Listening() = default;
    Listening(RoomService* service, RoomCallbacks* callbacks) : service_(service), callbacks_(callbacks) {}
    ~Listening() { Reset(); }
    Listening(Listening&& other) noexcept;
    Listening& operator=(Listening&& other) noexcept;
    void Reset();

   private:
    RoomService* service_ = nullptr;
    RoomCallbacks* callbacks_ = nullptr;
  };
  [[nodiscard]] Listening Listen(RoomCallbacks& callbacks);

  // Times per second that views stream their state. Calls, creations and transfers leave as they are
  // made, whatever the send rate, which keeps one sender's messages in order.
  virtual void SetSendRate(int perSecond) = 0;
  virtual void SetSerializationRate(int perSecond) = 0;
  // When on, a level the master loads for the room is loaded by every client of the room.
  virtual void SetAutomaticallySyncScene(bool sync) = 0;

  virtual void ConnectUsingSettings(const std::string& gameVersion) = 0;
  virtual void JoinRandomRoom() = 0;
  virtual void CreateRoom(int maxPlayers) = 0;
  virtual void Disconnect() = 0;

  virtual ClientState state() const = 0;
  bool inRoom() const { return state() == ClientState::Joined; }
  virtual bool isMasterClient() const = 0;
  virtual int localPlayerNumber() const = 0;
  // The current room's players, the local one included.
  virtual std::vector<Player> players() const = 0;
  int playerCount() const { return static_cast<int>(players().size()); }
  virtual int maxPlayers() const = 0;
  virtual void SetRoomVisible(bool visible) = 0;
  virtual void SetRoomOpen(bool open) = 0;

  virtual void LoadLevel(const std::string& scene) = 0;

  // The local copy of a networked object from the template of content/resources by that name,
  // made at once; the other clients get theirs. Null, after logging, when there is no such
  // template or it carries no NetworkView.
  virtual Object* InstantiatePlayerObject(const std::string& templateName, Vector3 position, Quaternion rotation) = 0;
  virtual Object* InstantiateSceneObject(const std::string& templateName, Vector3 position, Quaternion rotation) = 0;
  // For everyone; only the owner may.
  virtual void Destroy(NetworkView& view) = 0;

  // A view came to life (one authored in a level takes its id from there) or ended.
  virtual void ViewCreated(NetworkView& view) { (void)view; }
  virtual void ViewDestroyed(const NetworkView& view) { (void)view; }

  // What NetworkView's operations go through.
  virtual void SendRPC(NetworkView& view, std::string_view method, const Arguments& arguments) = 0;
  virtual void TransferOwnership(NetworkView& view, int playerNumber) = 0;

 protected:
  virtual void AddCallbacks(RoomCallbacks& callbacks) = 0;
  virtual void RemoveCallbacks(RoomCallbacks& callbacks) = 0;
};

// Marks a component method as remotely callable under `name`, with arguments of the types above
// (an int parameter also takes a WeaponCode's code; an enum parameter takes a WeaponCode), in the
// kind's Describe. A call goes to the first component of the view's object that marks its name.
// Calls by any other name, or with other arguments, are dropped and logged with the sender and the
// method. Defined in platform/roomschema.h, for the .cpp files that describe kinds.
template <class T, class... Params>
void RemoteCallable(ComponentKind& kind, std::string name, void (T::*method)(Params...));

// Whether this run is in a room; harmless to ask with no service.
bool IsConnected();
// Leaves the room and the service; harmless when not connected.
void Disconnect();

}  // namespace room
}  // namespace grombolt
