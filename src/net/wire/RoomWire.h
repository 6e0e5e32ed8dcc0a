#pragma once

// The room service's wire format, spoken by the room server and its clients alike. Every message
// is one ENet packet: a kind byte, then the kind's fields in the order of its struct below, little
// endian. Strings are a 16-bit byte count and the bytes; lists a 16-bit count and the items; a
// value is a type byte and its payload. Readers check every length against what is left of the
// packet and against the limits here, and floats must be finite: a message that breaks one is
// refused whole.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace grombolt::wire {

// Raised whenever a message's layout changes; a peer of another version is refused at Hello.
constexpr std::uint16_t kProtocolVersion = 1;

constexpr std::size_t kMaxMessageBytes = 1024;
constexpr std::size_t kMaxNameBytes = 64;  // application id, game version, room, method, template, scene
constexpr std::size_t kMaxReasonBytes = 200;
constexpr std::size_t kMaxValues = 16;     // arguments of a call, values of a stream update
constexpr std::size_t kMaxPlayers = 16;    // players of one room

// Reliable messages go on the first channel, in order; stream updates on the second, unreliable
// and sequenced (a late update is dropped, the latest one wins).
enum class Channel : std::uint8_t { Reliable = 0, Stream = 1 };
constexpr std::size_t kChannelCount = 2;

using PlayerNumber = std::uint32_t;  // 1, 2, … in joining order within a room; 0 is nobody
using ViewId = std::uint32_t;

// View ids tell who may make a view. Ids below kFirstRuntimeSceneView belong to views authored in
// a level, present on every client without being created; ids up to kViewsPerPlayer - 1 are scene
// objects created at run time by the master; a player's own objects take
// number * kViewsPerPlayer + 1 … + kViewsPerPlayer - 1.
constexpr ViewId kFirstRuntimeSceneView = 100;
constexpr ViewId kViewsPerPlayer = 1000;

struct Vector2 {
  float x = 0, y = 0;
};
struct Vector3 {
  float x = 0, y = 0, z = 0;
};
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 0;
};
// The player weapon type by its integer code.
struct WeaponCode {
  std::int32_t code = 0;
};

enum class ValueType : std::uint8_t { Int = 1, Float = 2, Vector2 = 3, Vector3 = 4, Weapon = 5 };
using Value = std::variant<std::int32_t, float, Vector2, Vector3, WeaponCode>;
using Values = std::vector<Value>;

enum class MessageKind : std::uint8_t {
  // Client to server.
  Hello = 1,
  JoinRandom = 2,
  JoinRoom = 3,
  CreateRoom = 4,
  LeaveRoom = 5,
  SetRoomFlags = 6,
  LoadLevel = 7,
  Call = 8,
  Stream = 9,
  Create = 10,
  Destroy = 11,
  Transfer = 12,
  // Server to client.
  Welcome = 64,
  Refused = 65,
  Redirect = 66,
  JoinedRoom = 67,
  JoinRandomFailed = 68,
  PlayerEntered = 69,
  PlayerLeft = 70,
  MasterSwitched = 71,
  RoomFlags = 72,
  LevelLoad = 73,
  CallFrom = 74,
  StreamFrom = 75,
  Created = 76,
  Destroyed = 77,
  OwnerChanged = 78,
};

// --- Client to server ---

struct Hello {
  std::uint16_t protocolVersion = kProtocolVersion;
  std::string appId;
  std::string gameVersion;  // clients of another game version never meet
};
// A visible, open room with a free place, else JoinRandomFailed.
struct JoinRandom {};
// The room a Redirect named.
struct JoinRoom {
  std::string room;
};
// The server names the room; the creator is its first player and master.
struct CreateRoom {
  std::uint8_t maxPlayers = 2;
  bool visible = true;
  bool open = true;
};
struct LeaveRoom {};
// Master only.
struct SetRoomFlags {
  bool visible = true;
  bool open = true;
};
// Master only: every other client of the room loads the scene too.
struct LoadLevel {
  std::string scene;
};
// A remote call through a view to every client of the room; the sender has run its own copy.
struct Call {
  ViewId view = 0;
  std::string method;
  Values arguments;
};
// The owner's latest values of a view's stream.
struct Stream {
  ViewId view = 0;
  Values values;
};
// A networked object the sender has made already, from a template by name. Player objects belong to
// their creator; scene objects (master only) to the room's master.
struct Create {
  ViewId view = 0;
  bool sceneObject = false;
  std::string templateName;
  Vector3 position;
  Quaternion rotation;
};
// Owner only.
struct Destroy {
  ViewId view = 0;
};
// The owner hands a view to a player; any player may take a scene object's view for itself.
struct Transfer {
  ViewId view = 0;
  PlayerNumber owner = 0;
};

// --- Server to client ---

struct Welcome {
  std::string server;  // the server's name, for logs
};
// Hello refused (another protocol or game version, a full server) or a client cut off; the
// connection ends after it.
struct Refused {
  std::string reason;
};
// Go on at another server: join `room` there, or create a room when it is empty.
struct Redirect {
  std::string host;  // empty: the host the client is connected to now (another worker's port)
  std::uint16_t port = 0;
  std::string room;
  std::uint8_t maxPlayers = 2;
};
// Sent to the joining client; Created messages for every view already in the room follow it.
struct JoinedRoom {
  std::string room;
  PlayerNumber you = 0;
  PlayerNumber master = 0;
  std::uint8_t maxPlayers = 2;
  bool visible = true;
  bool open = true;
  std::vector<PlayerNumber> players;  // the joiner included, in joining order
  std::string level;                  // the master's last LoadLevel, empty when none
};
struct JoinRandomFailed {};
struct PlayerEntered {
  PlayerNumber player = 0;
};
// The leaver's player objects are destroyed and the views it held return to the master before this.
struct PlayerLeft {
  PlayerNumber player = 0;
};
struct MasterSwitched {
  PlayerNumber master = 0;
};
struct RoomFlags {
  bool visible = true;
  bool open = true;
};
struct LevelLoad {
  std::string scene;
};
struct CallFrom {
  PlayerNumber from = 0;
  ViewId view = 0;
  std::string method;
  Values arguments;
};
struct StreamFrom {
  PlayerNumber from = 0;
  ViewId view = 0;
  Values values;
};
struct Created {
  PlayerNumber owner = 0;
  ViewId view = 0;
  bool sceneObject = false;
  std::string templateName;
  Vector3 position;
  Quaternion rotation;
};
struct Destroyed {
  ViewId view = 0;
};
struct OwnerChanged {
  ViewId view = 0;
  PlayerNumber owner = 0;
};

using Message = std::variant<Hello, JoinRandom, JoinRoom, CreateRoom, LeaveRoom, SetRoomFlags, LoadLevel, Call,
                             Stream, Create, Destroy, Transfer, Welcome, Refused, Redirect, JoinedRoom,
                             JoinRandomFailed, PlayerEntered, PlayerLeft, MasterSwitched, RoomFlags, LevelLoad,
                             CallFrom, StreamFrom, Created, Destroyed, OwnerChanged>;

MessageKind KindOf(const Message& message);
// The kind's name as it stands in this header ("Call", "JoinedRoom" …), for logs and errors.
const char* KindName(const Message& message);
// The channel a message travels on: StreamFrom and Stream on Channel::Stream, all else reliable.
Channel ChannelOf(const Message& message);

std::vector<std::uint8_t> Encode(const Message& message);

struct DecodeResult {
  std::optional<Message> message;
  std::string error;  // why the bytes were refused, e.g. "Call: method name of 300 bytes"; empty on success
};
// Never reads past `bytes`; trailing bytes after a whole message are an error.
DecodeResult Decode(std::span<const std::uint8_t> bytes);

}  // namespace grombolt::wire
