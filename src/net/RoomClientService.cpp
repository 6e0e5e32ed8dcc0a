#include "net/RoomClientService.h"

#include <algorithm>
#include <cmath>

#include "engine/ContentError.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "net/RemoteMethods.h"
#include "net/UpdateStream.h"
#include "net/WireValues.h"

namespace grombolt::net {
namespace {

constexpr const char* kServerSetting = "roomServer";
constexpr int kDefaultSerializationRate = 10;

std::vector<RoomClientService*>& LiveServices() {
  static std::vector<RoomClientService*> live;
  return live;
}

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

RoomClientService::RoomClientService(World& world, RoomServiceSettings settings)
    : world_(world),
      settings_(std::move(settings)),
      client_(*this),
      localServer_(settings_.localPort, settings_.probeSeconds, settings_.timeoutSeconds),
      streamInterval_(1.0f / kDefaultSerializationRate) {
  if (settings_.appId.empty()) settings_.appId = GROMBOLT_ROOMS_APP_ID;
  LiveServices().push_back(this);
  // Views of scenes loaded before the service came.
  for (room::NetworkView* view : world_.FindAll<room::NetworkView>(true)) ViewCreated(*view);
}

RoomClientService::~RoomClientService() { std::erase(LiveServices(), this); }

const std::vector<RoomClientService*>& RoomClientService::Live() { return LiveServices(); }

// ---- the frame ---------------------------------------------------------------------------------

void RoomClientService::BeginFrame() {
  ReleaseHeldWhenLoaded();
  client_.Service();
  if (localAttemptFailed_) TryNextLocalServer();
}

void RoomClientService::LateFrame() {
  sinceStreams_ += world_.time().unscaledDeltaTime();
  if (sinceStreams_ < streamInterval_) return;
  // A long frame sends one update, not a burst of them.
  sinceStreams_ = std::min(sinceStreams_ - streamInterval_, streamInterval_);
  WriteStreams();
}

void RoomClientService::SetSendRate(int perSecond) {
  // Calls, creations and transfers leave as they are made, so that one sender's messages keep
  // their order; the rate only has to be a sane one.
  if (perSecond <= 0) Log::Warning("Room service: a send rate of " + std::to_string(perSecond) + " is ignored");
}

void RoomClientService::SetSerializationRate(int perSecond) {
  if (perSecond <= 0) {
    Log::Warning("Room service: a serialization rate of " + std::to_string(perSecond) + " is ignored");
    return;
  }
  streamInterval_ = 1.0f / static_cast<float>(perSecond);
}

template <class Event>
void RoomClientService::Notify(Event event) {
  // A handler may stop listening, or make others listen, while the event goes round.
  const std::vector<room::RoomCallbacks*> listening = callbacks_;
  for (room::RoomCallbacks* callbacks : listening) {
    if (std::find(callbacks_.begin(), callbacks_.end(), callbacks) != callbacks_.end()) event(*callbacks);
  }
}

void RoomClientService::AddCallbacks(room::RoomCallbacks& callbacks) { callbacks_.push_back(&callbacks); }

void RoomClientService::RemoveCallbacks(room::RoomCallbacks& callbacks) { std::erase(callbacks_, &callbacks); }

// ---- connecting --------------------------------------------------------------------------------

void RoomClientService::ConnectUsingSettings(const std::string& gameVersion) {
  if (findingLocalServer_ || client_.state() != ClientState::Disconnected) {
    Log::Warning("Room service: already connected or connecting; ConnectUsingSettings ignored");
    return;
  }
  gameVersion_ = gameVersion;
  std::string error;
  const std::optional<ServerAddress> server = ConfiguredServer(error);
  if (!error.empty()) {
    Log::Error("Room service: " + error);
    // Like every other failure, reported between frames rather than inside the call.
    world_.mainThread().Post([this, error] { Notify([&](room::RoomCallbacks& c) { c.OnFailedToConnect(error); }); });
    return;
  }
  if (server) {
    Connect(*server, settings_.timeoutSeconds);
    return;
  }
  findingLocalServer_ = true;
  const LocalServerFinder::Attempt first = localServer_.Begin();
  Connect(first.address, first.timeoutSeconds);
}

std::optional<ServerAddress> RoomClientService::ConfiguredServer(std::string& error) const {
  if (settings_.server) return settings_.server;
  const std::string stored = world_.prefs().GetString(kServerSetting);
  if (stored.empty()) return std::nullopt;
  std::string problem;
  std::optional<ServerAddress> address = ServerAddress::Parse(stored, problem);
  if (!address) error = "the stored setting \"" + std::string(kServerSetting) + "\": " + problem;
  return address;
}

void RoomClientService::Connect(const ServerAddress& address, float timeoutSeconds) {
  Log::Info("Room service: connecting to " + address.text());
  RoomClientSettings connection;
  connection.host = address.host;
  connection.port = address.port;
  connection.appId = settings_.appId;
  connection.gameVersion = gameVersion_;
  connection.timeoutSeconds = timeoutSeconds;
  client_.Connect(connection);
}

void RoomClientService::TryNextLocalServer() {
  localAttemptFailed_ = false;
  std::string error;
  if (const std::optional<LocalServerFinder::Attempt> next = localServer_.Next(error)) {
    Connect(next->address, next->timeoutSeconds);
    return;
  }
  findingLocalServer_ = false;
  Log::Error("Room service: " + error);
  Notify([&](room::RoomCallbacks& c) { c.OnFailedToConnect(error); });
}

void RoomClientService::JoinRandomRoom() { client_.JoinRandom(); }

void RoomClientService::CreateRoom(int maxPlayers) {
  const int limit = std::clamp(maxPlayers, 1, static_cast<int>(wire::kMaxPlayers));
  if (limit != maxPlayers) Log::Warning("Room service: a room of " + std::to_string(maxPlayers) + " players holds " + std::to_string(limit));
  client_.CreateRoom(static_cast<std::uint8_t>(limit));
}

void RoomClientService::Disconnect() {
  findingLocalServer_ = false;
  localAttemptFailed_ = false;
  held_.clear();
  client_.Disconnect();
  LeaveRoomState();
}

room::ClientState RoomClientService::state() const {
  if (findingLocalServer_) return room::ClientState::Connecting;
  switch (client_.state()) {
    case ClientState::Disconnected: return room::ClientState::Disconnected;
    case ClientState::Connecting: return room::ClientState::Connecting;
    case ClientState::ConnectedToMaster: return room::ClientState::ConnectedToMaster;
    case ClientState::Joining: return room::ClientState::Joining;
    // Joined once the game has been told of the room.
    case ClientState::Joined: return inRoomState() ? room::ClientState::Joined : room::ClientState::Joining;
    case ClientState::Leaving: break;
  }
  return room::ClientState::Leaving;
}

void RoomClientService::OnConnectedToMaster() {
  if (findingLocalServer_) localServer_.Connected();
  findingLocalServer_ = false;
  Notify([](room::RoomCallbacks& c) { c.OnConnectedToMaster(); });
}

void RoomClientService::OnConnectingFailed(const std::string& reason) {
  if (findingLocalServer_) {
    // The next attempt is made once the client is out of its Service().
    localAttemptFailed_ = true;
    return;
  }
  Log::Warning("Room service: connecting failed: " + reason);
  Notify([&](room::RoomCallbacks& c) { c.OnFailedToConnect(reason); });
}

void RoomClientService::OnConnectionFailed(const std::string& reason) {
  Log::Warning("Room service: connection failed: " + reason);
  held_.clear();
  LeaveRoomState();
  Notify([&](room::RoomCallbacks& c) { c.OnConnectionFail(reason); });
}

void RoomClientService::OnJoinRandomFailed() {
  Notify([](room::RoomCallbacks& c) { c.OnJoinRandomFailed(); });
}

// ---- the room ----------------------------------------------------------------------------------

void RoomClientService::OnJoinedRoom(const RoomInfo& room) {
  JoinRoomState(room);
  Notify([](room::RoomCallbacks& c) { c.OnJoinedRoom(); });
}

void RoomClientService::JoinRoomState(const RoomInfo& room) {
  room_.you = static_cast<int>(client_.localPlayer());
  room_.master = static_cast<int>(room.master);
  room_.maxPlayers = room.maxPlayers;
  room_.visible = room.visible;
  room_.open = room.open;
  room_.players.assign(room.players.begin(), room.players.end());
  // Views authored in the level are the room's, which the master speaks for.
  for (room::NetworkView* view : views_.views()) view->Assign(view->viewId(), room_.master);
}

void RoomClientService::OnLeftRoom() { LeaveRoomState(); }

void RoomClientService::LeaveRoomState() {
  room_ = Room{};
  views_.ForgetRoomViews();
  for (room::NetworkView* view : views_.views()) view->Assign(view->viewId(), 0);
}

void RoomClientService::OnPlayerEntered(wire::PlayerNumber player) {
  Deliver([this, player] {
    room_.players.push_back(static_cast<int>(player));
    Notify([&](room::RoomCallbacks& c) { c.OnPlayerEnteredRoom(PlayerOf(static_cast<int>(player))); });
  });
}

void RoomClientService::OnPlayerLeft(wire::PlayerNumber player) {
  Deliver([this, player] { PlayerLeft(static_cast<int>(player)); });
}

void RoomClientService::PlayerLeft(int player) {
  const room::Player leaver = PlayerOf(player);
  std::erase(room_.players, player);
  ReturnOrphanedViews();
  Notify([&](room::RoomCallbacks& c) { c.OnPlayerLeftRoom(leaver); });
}

void RoomClientService::OnMasterSwitched(wire::PlayerNumber master) {
  Deliver([this, master] { MasterSwitched(static_cast<int>(master)); });
}

void RoomClientService::MasterSwitched(int master) {
  room_.master = master;
  ReturnOrphanedViews();
  Notify([&](room::RoomCallbacks& c) { c.OnMasterClientSwitched(PlayerOf(master)); });
}

// What a player who left held goes to the master, and with it the scene's views once a master
// who left has been replaced, as the server does.
void RoomClientService::ReturnOrphanedViews() {
  const auto inRoom = [this](int player) {
    return std::find(room_.players.begin(), room_.players.end(), player) != room_.players.end();
  };
  if (!inRoom(room_.master)) return;
  for (room::NetworkView* view : views_.views()) {
    if (!inRoom(view->ownerNumber())) view->Assign(view->viewId(), room_.master);
  }
}

void RoomClientService::OnRoomFlags(bool visible, bool open) {
  Deliver([this, visible, open] {
    room_.visible = visible;
    room_.open = open;
  });
}

room::Player RoomClientService::PlayerOf(int number) const {
  return room::Player{number, number == room_.you, number == room_.master};
}

bool RoomClientService::isMasterClient() const { return inRoomState() && room_.master == room_.you; }

int RoomClientService::localPlayerNumber() const { return room_.you; }

std::vector<room::Player> RoomClientService::players() const {
  std::vector<room::Player> list;
  for (int number : room_.players) list.push_back(PlayerOf(number));
  return list;
}

int RoomClientService::maxPlayers() const { return room_.maxPlayers; }

void RoomClientService::SetRoomVisible(bool visible) { ChangeRoomFlags(visible, room_.open); }

void RoomClientService::SetRoomOpen(bool open) { ChangeRoomFlags(room_.visible, open); }

void RoomClientService::ChangeRoomFlags(bool visible, bool open) {
  if (!isMasterClient()) {
    Log::Info("Room service: only the room's master sets whether it is visible and open");
    return;
  }
  room_.visible = visible;
  room_.open = open;
  client_.SetRoomFlags(visible, open);
}

// ---- level loading -----------------------------------------------------------------------------

void RoomClientService::LoadLevel(const std::string& scene) {
  if (syncScene_ && isMasterClient()) {
    client_.LoadLevel(scene);
  } else if (inRoomState()) {
    Log::Info("Room service: level \"" + scene + "\" loads on this client only");
  }
  BeginLevelLoad(scene);
}

void RoomClientService::OnLevelLoad(const std::string& scene) {
  Deliver([this, scene] {
    if (!syncScene_) {
      Log::Info("Room service: the master loaded \"" + scene + "\"; scene synchronisation is off, so it stays unloaded here");
      return;
    }
    BeginLevelLoad(scene);
  });
}

void RoomClientService::BeginLevelLoad(const std::string& scene) {
  Log::Info("Room service: loading level \"" + scene + "\"; the room's messages wait until it is there");
  levelLoad_ = world_.scenes().LoadSceneAsync(scene);
}

void RoomClientService::Deliver(std::function<void()> message) {
  if (levelLoad_ || !held_.empty()) {
    held_.push_back(std::move(message));
    return;
  }
  message();
}

// Runs a frame after the load finished, so the level's objects have been created and started.
void RoomClientService::ReleaseHeldWhenLoaded() {
  if (!levelLoad_ || !levelLoad_->isDone()) return;
  if (levelLoad_->failed()) Log::Error("Room service: the room's level did not load: " + levelLoad_->error());
  levelLoad_.reset();
  // A held LevelLoad starts another load, which holds what comes after it.
  while (!levelLoad_ && !held_.empty()) {
    std::function<void()> message = std::move(held_.front());
    held_.pop_front();
    message();
  }
}

// ---- views -------------------------------------------------------------------------------------

void RoomClientService::ViewCreated(room::NetworkView& view) {
  if (spawning_ || view.authoredId == 0 || view.object().isPrototype()) return;
  if (!views_.Add(view, view.authoredId, inRoomState() ? room_.master : 0)) {
    Log::Error("Room service: " + view.object().path() + " has the authoredId " + std::to_string(view.authoredId) +
               " of " + ViewName(*views_.Find(view.authoredId)) + "; it is not networked");
  }
}

void RoomClientService::ViewDestroyed(const room::NetworkView& view) { views_.Remove(view); }

bool RoomClientService::Owns(const room::NetworkView& view) const {
  return !inRoomState() || view.ownerNumber() == room_.you;
}

Object* RoomClientService::InstantiatePlayerObject(const std::string& templateName, Vector3 position, Quaternion rotation) {
  return Instantiate(templateName, position, rotation, false);
}

Object* RoomClientService::InstantiateSceneObject(const std::string& templateName, Vector3 position, Quaternion rotation) {
  if (inRoomState() && !isMasterClient()) {
    Log::Error("Room service: only the room's master makes scene objects; \"" + templateName + "\" not made");
    return nullptr;
  }
  return Instantiate(templateName, position, rotation, true);
}

Template RoomClientService::NetworkTemplate(const std::string& templateName) {
  Template source;
  try {
    source = world_.LoadResource(templateName);
  } catch (const ContentError& e) {
    Log::Error(std::string("Room service: ") + e.what());
    return {};
  }
  if (source && !source.root()->GetComponent<room::NetworkView>()) {
    Log::Error("Room service: the template \"" + templateName + "\" carries no NetworkView");
    return {};
  }
  return source;
}

Object* RoomClientService::Instantiate(const std::string& templateName, Vector3 position, Quaternion rotation,
                                       bool sceneObject) {
  if (templateName.size() > wire::kMaxNameBytes) {
    Log::Error("Room service: the template name \"" + templateName + "\" is too long to send");
    return nullptr;
  }
  const Template source = NetworkTemplate(templateName);
  if (!source) return nullptr;
  int viewId = 0;
  if (inRoomState()) {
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
  if (made && viewId != 0) {
    client_.SendCreate(wire::Create{static_cast<wire::ViewId>(viewId), sceneObject, templateName, ToWire(position), ToWire(rotation)});
  }
  return made;
}

Object* RoomClientService::SpawnNetworked(const Template& source, Vector3 position, Quaternion rotation, int viewId, int owner) {
  spawning_ = true;
  Object* made = world_.Spawn(source, position, rotation);
  spawning_ = false;
  if (!made) return nullptr;
  room::NetworkView& view = *made->GetComponent<room::NetworkView>();
  if (viewId != 0) views_.Add(view, viewId, owner);
  return made;
}

void RoomClientService::OnCreated(const wire::Created& created) {
  Deliver([this, created] { SpawnCreated(created); });
}

void RoomClientService::SpawnCreated(const wire::Created& created) {
  const int viewId = static_cast<int>(created.view);
  if (room::NetworkView* known = views_.Find(viewId)) {
    Log::Warning("Room service: " + PlayerName(created.owner) + " made \"" + created.templateName + "\" as " +
                 ViewName(*known) + ", which is here already; not made again");
    return;
  }
  const Template source = NetworkTemplate(created.templateName);
  if (!source) return;
  const int owner = created.owner != 0 ? static_cast<int>(created.owner) : room_.master;
  SpawnNetworked(source, FromWire(created.position), FromWire(created.rotation), viewId, owner);
}

void RoomClientService::Destroy(room::NetworkView& view) {
  if (!Owns(view)) {
    Log::Warning("Room service: only its owner destroys " + ViewName(view) + ", which is " + PlayerName(view.ownerNumber()) + "'s");
    return;
  }
  if (inRoomState() && view.viewId() != 0) client_.SendDestroy(static_cast<wire::ViewId>(view.viewId()));
  views_.Remove(view);
  world_.Destroy(view.object());
}

void RoomClientService::OnDestroyed(wire::ViewId view) {
  Deliver([this, view] { DestroyLocalCopy(static_cast<int>(view)); });
}

void RoomClientService::DestroyLocalCopy(int viewId) {
  room::NetworkView* view = views_.Find(viewId);
  if (!view) {
    Log::Warning("Room service: view " + std::to_string(viewId) + " was destroyed for the room but is not here");
    return;
  }
  views_.Remove(*view);
  world_.Destroy(view->object());
}

bool RoomClientService::MayTransfer(const room::NetworkView& view, int playerNumber) const {
  if (!inRoomState()) return true;
  if (std::find(room_.players.begin(), room_.players.end(), playerNumber) == room_.players.end()) {
    Log::Warning("Room service: " + ViewName(view) + " cannot go to " + PlayerName(playerNumber) + ", who is not in the room");
    return false;
  }
  // Anyone may take a view the master holds for the room, as pickups are taken.
  const bool takingFromRoom = playerNumber == room_.you && view.ownerNumber() == room_.master;
  if (Owns(view) || takingFromRoom) return true;
  Log::Warning("Room service: " + ViewName(view) + " is " + PlayerName(view.ownerNumber()) + "'s; only its owner hands it on");
  return false;
}

void RoomClientService::TransferOwnership(room::NetworkView& view, int playerNumber) {
  if (!MayTransfer(view, playerNumber)) return;
  view.Assign(view.viewId(), playerNumber);
  if (inRoomState() && view.viewId() != 0) {
    client_.SendTransfer(static_cast<wire::ViewId>(view.viewId()), static_cast<wire::PlayerNumber>(playerNumber));
  }
}

void RoomClientService::OnOwnerChanged(wire::ViewId view, wire::PlayerNumber owner) {
  Deliver([this, view, owner] { ChangeOwner(static_cast<int>(view), static_cast<int>(owner)); });
}

void RoomClientService::ChangeOwner(int viewId, int owner) {
  if (room::NetworkView* view = views_.Find(viewId)) view->Assign(viewId, owner != 0 ? owner : room_.master);
}

// ---- calls and streams -------------------------------------------------------------------------

bool RoomClientService::CanSendCall(const room::NetworkView& view, std::string_view method,
                                    const room::Arguments& arguments) const {
  std::string problem;
  if (method.size() > wire::kMaxNameBytes) problem = "its name is longer than " + std::to_string(wire::kMaxNameBytes) + " bytes";
  else if (arguments.size() > wire::kMaxValues) problem = "it has more than " + std::to_string(wire::kMaxValues) + " arguments";
  else if (!AllFinite(arguments)) problem = "an argument is not a finite number";
  if (problem.empty()) return true;
  Log::Error("Room service: remote call \"" + std::string(method) + "\" through " + ViewName(view) + " not made: " + problem);
  return false;
}

void RoomClientService::SendRPC(room::NetworkView& view, std::string_view method, const room::Arguments& arguments) {
  if (!CanSendCall(view, method, arguments)) return;
  // The sender's own copy runs first, inside the call, as the game relies on.
  if (!RemoteMethods::Dispatch(view, method, arguments, "this client")) return;
  if (inRoomState() && view.viewId() != 0) {
    client_.SendCall(static_cast<wire::ViewId>(view.viewId()), std::string(method), ToWire(arguments));
  }
}

void RoomClientService::OnCall(const wire::CallFrom& call) {
  Deliver([this, call] { ReceiveCall(call); });
}

void RoomClientService::ReceiveCall(const wire::CallFrom& call) {
  room::NetworkView* view = views_.Find(static_cast<int>(call.view));
  if (!view) {
    Log::Warning("Room service: remote call \"" + call.method + "\" from " + PlayerName(call.from) + " dropped: no view " +
                 std::to_string(call.view) + " here");
    return;
  }
  RemoteMethods::Dispatch(*view, call.method, FromWire(call.arguments), PlayerName(call.from));
}

void RoomClientService::OnStream(const wire::StreamFrom& update) {
  Deliver([this, update] { ReceiveStream(update); });
}

void RoomClientService::ReceiveStream(const wire::StreamFrom& update) {
  room::NetworkView* view = views_.Find(static_cast<int>(update.view));
  // An update sent before the view changed hands is stale.
  if (!view || Owns(*view)) return;
  if (auto* observed = dynamic_cast<room::StreamObserved*>(view->observed.get())) {
    UpdateStream reading(FromWire(update.values));
    observed->OnSerializeView(reading);
  }
}

void RoomClientService::WriteStreams() {
  if (!inRoomState()) return;
  for (room::NetworkView* view : views_.views()) {
    auto* observed = dynamic_cast<room::StreamObserved*>(view->observed.get());
    if (!observed || !Owns(*view) || !view->object().activeInHierarchy()) continue;
    UpdateStream writing;
    observed->OnSerializeView(writing);
    if (writing.values().empty()) continue;
    if (writing.values().size() > wire::kMaxValues || !AllFinite(writing.values())) {
      Log::Error("Room service: the stream of " + ViewName(*view) + " has more than " + std::to_string(wire::kMaxValues) +
                 " values or one that is not a finite number; not sent");
      continue;
    }
    client_.SendStream(static_cast<wire::ViewId>(view->viewId()), ToWire(writing.values()));
  }
}

}  // namespace grombolt::net
