/*
 * Turns the game's room requests into calls on the room client, and the client's reports into room
 * state, view changes and callbacks to the game. BeginFrame drives the incoming side: it releases
 * messages held for a level load, services the client, then starts the next local server attempt
 * if the last one failed. Messages about a joined room go through Deliver, which runs them at once
 * or queues them in arrival order while a level loads; connection events and the join itself skip
 * that queue. LateFrame drives the outgoing view streams on a real-time clock. State is updated
 * before the game is notified, so handlers can query the service from inside a callback.
 */
#include "net/RoomClientService.h"

#include <algorithm>
#include <chrono>

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

namespace grombolt::net {
namespace {

// Key in the world's preferences, read only when the settings name no server themselves.
constexpr const char* kServerSetting = "roomServer";
constexpr int kDefaultSerializationRate = 10;

// A function-local static is built on first use, so the list exists before the first service
// registers. The pointers do not own the services, and nothing here locks the list.
std::vector<RoomClientService*>& LiveServices() {
  static std::vector<RoomClientService*> live;
  return live;
}

// The rate must be positive, which SetSerializationRate checks before calling. The default of 10
// gives 1.0 / 10 = 0.1 s, so 100 ms between updates.
std::chrono::steady_clock::duration IntervalOf(int perSecond) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / perSecond));
}

std::string ServerLogFile(const World& world) {
  return world.dataFolder().empty() ? std::string() : (world.dataFolder() / "room-server.log").string();
}

}  // namespace

// The initializers rely on the declaration order in the header: settings_ comes before
// localServer_, which reads it after the move, and client_ and room_ come before views_, which is
// given both.
RoomClientService::RoomClientService(World& world, RoomServiceSettings settings)
    : world_(world),
      settings_(std::move(settings)),
      localServer_(settings_.localPort, settings_.probeSeconds, settings_.timeoutSeconds, ServerLogFile(world)),
      client_(*this),
      views_(world, client_, room_),
      streamInterval_(IntervalOf(kDefaultSerializationRate)) {
  // The fallback only has to be in place before Connect copies the app id into a connection.
  if (settings_.appId.empty()) settings_.appId = GROMBOLT_ROOMS_APP_ID;
  LiveServices().push_back(this);
}

// Unregisters before the members are destroyed, so Live() does not list a service that is partly
// gone.
RoomClientService::~RoomClientService() { std::erase(LiveServices(), this); }

// This is the list itself, not a copy: creating or destroying a service while looping over it
// invalidates the loop.
const std::vector<RoomClientService*>& RoomClientService::Live() { return LiveServices(); }

// ---- the frame ---------------------------------------------------------------------------------

void RoomClientService::BeginFrame() {
  // Comes before Service() so that, once a load is done, older messages run first and new ones
  // need not queue behind them.
  ReleaseHeldWhenLoaded();
  client_.Service();
  // The flag is set by OnConnectingFailed, which the client calls while it is being serviced.
  if (localAttemptFailed_) TryNextLocalServer();
}

// Paced by the clock, not by game frames: a run that steps frames faster than real time (headless,
// counted frames) must not flood the link, and the server limits messages per real second.
void RoomClientService::LateFrame() {
  const auto now = std::chrono::steady_clock::now();
  if (now < nextStreams_) return;
  // Stepping from the due time rather than from now keeps the average rate. With a 100 ms
  // interval, an update due at 1000 and written at 1016 makes the next due at 1100, not 1116. If
  // the frame comes at 1250 instead, 1100 has passed too, and the next is due at 1350.
  nextStreams_ += streamInterval_;
  // After a long frame, one update, not a burst of them.
  if (nextStreams_ <= now) nextStreams_ = now + streamInterval_;
  views_.WriteStreams();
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
  // The due time already set stays as it is; the new interval counts from the next update written.
  streamInterval_ = IntervalOf(perSecond);
}

template <class Event>
void RoomClientService::Notify(Event event) {
  // A handler may stop listening, or make others listen, while the event goes round.
  const std::vector<room::RoomCallbacks*> listening = callbacks_;
  for (room::RoomCallbacks* callbacks : listening) {
    // The copy keeps the loop valid while callbacks_ changes, and this lookup skips a listener
    // that an earlier handler removed and may have destroyed. One added during the event is not in
    // the copy and first hears the next event.
    if (std::find(callbacks_.begin(), callbacks_.end(), callbacks) != callbacks_.end()) event(*callbacks);
  }
}

// Stored as a plain pointer without a check for duplicates: a listener added twice is called
// twice, and one RemoveCallbacks drops both entries. It has to be removed before it is destroyed.
void RoomClientService::AddCallbacks(room::RoomCallbacks& callbacks) { callbacks_.push_back(&callbacks); }

void RoomClientService::RemoveCallbacks(room::RoomCallbacks& callbacks) { std::erase(callbacks_, &callbacks); }

// ---- connecting --------------------------------------------------------------------------------

void RoomClientService::ConnectUsingSettings(const std::string& gameVersion) {
  // The search flag is tested as well because a local search goes on between two attempts,
  // whatever state the client is in at that moment.
  if (findingLocalServer_ || client_.state() != ClientState::Disconnected) {
    Log::Warning("Room service: already connected or connecting; ConnectUsingSettings ignored");
    return;
  }
  // Kept in a member because later attempts of a local search send it again.
  gameVersion_ = gameVersion;
  std::string error;
  // Three outcomes: an address, an error for a stored setting that does not parse, or neither,
  // which starts the search for a local server.
  const std::optional<ServerAddress> server = ConfiguredServer(error);
  if (!error.empty()) {
    Log::Error("Room service: " + error);
    // Like every other failure, reported between frames rather than inside the call.
    world_.mainThread().Post([this, error] { Notify([&](room::RoomCallbacks& c) { c.OnFailedToConnect(error); }); });
    return;
  }
  // A configured server gets a single attempt. The search flag stays false, so a failure goes
  // straight to the game.
  if (server) {
    Connect(*server, settings_.timeoutSeconds);
    return;
  }
  // Set before connecting, so that a failure of this attempt leads to the next one instead of
  // being reported.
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
  // Cleared before the new attempt starts, so a failure flagged afterwards belongs to that
  // attempt.
  localAttemptFailed_ = false;
  std::string error;
  if (const std::optional<LocalServerFinder::Attempt> next = localServer_.Next(error)) {
    Connect(next->address, next->timeoutSeconds);
    return;
  }
  // The search ends before the game is told, so state() shows the client's own state again inside
  // the handler.
  findingLocalServer_ = false;
  Log::Error("Room service: " + error);
  Notify([&](room::RoomCallbacks& c) { c.OnFailedToConnect(error); });
}

bool RoomClientService::ReadyForMatchmaking(const char* operation) const {
  // Asks the service's own state(), so matchmaking is refused during a local search and also while
  // joining, in a room or leaving.
  if (state() == room::ClientState::ConnectedToMaster) return true;
  Log::Warning(std::string("Room service: ") + operation + " needs a connection to the server and no room; ignored");
  return false;
}

void RoomClientService::JoinRandomRoom() {
  if (ReadyForMatchmaking("JoinRandomRoom")) client_.JoinRandom();
}

void RoomClientService::CreateRoom(int maxPlayers) {
  if (!ReadyForMatchmaking("CreateRoom")) return;
  // Out-of-range sizes are adjusted rather than refused: 0 becomes 1, and anything above
  // kMaxPlayers becomes kMaxPlayers.
  const int limit = std::clamp(maxPlayers, 1, static_cast<int>(wire::kMaxPlayers));
  if (limit != maxPlayers) Log::Warning("Room service: a room of " + std::to_string(maxPlayers) + " players holds " + std::to_string(limit));
  client_.CreateRoom(static_cast<std::uint8_t>(limit));
}

void RoomClientService::Disconnect() {
  // Clearing both flags cancels a local search; otherwise the next BeginFrame could start another
  // attempt after the disconnect.
  findingLocalServer_ = false;
  localAttemptFailed_ = false;
  // Held messages belong to the room being left and must not run against the emptied state. A
  // level load in progress is not cancelled, so messages of a later room still wait for it.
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
    case ClientState::Joined: return room_.joined() ? room::ClientState::Joined : room::ClientState::Joining;
    case ClientState::Leaving: break;
  }
  return room::ClientState::Leaving;
}

void RoomClientService::OnConnectedToMaster() {
  if (findingLocalServer_) localServer_.Connected();
  // Cleared before notifying, since state() reports Connecting while it is set and a handler that
  // calls JoinRandomRoom would be refused.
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
  // The queue and the room state are emptied first, so handlers already see the service without a
  // room.
  held_.clear();
  LeaveRoomState();
  Notify([&](room::RoomCallbacks& c) { c.OnConnectionFail(reason); });
}

void RoomClientService::OnJoinRandomFailed() {
  Notify([](room::RoomCallbacks& c) { c.OnJoinRandomFailed(); });
}

// ---- the room ----------------------------------------------------------------------------------

void RoomClientService::OnJoinedRoom(const RoomInfo& room) {
  // Filled in before the callback, because state() reports Joined only once room_ says so.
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
  // Called last, when room_ is complete.
  views_.JoinedRoom();
}

void RoomClientService::OnLeftRoom() { LeaveRoomState(); }

void RoomClientService::LeaveRoomState() {
  room_ = RoomState{};
  views_.LeftRoom();
}

void RoomClientService::OnPlayerEntered(wire::PlayerNumber player) {
  // Captures by value, because the message may run frames later, after the arguments are gone. The
  // list changes together with the callback, so players() matches what the game has been told so
  // far.
  Deliver([this, player] {
    room_.players.push_back(static_cast<int>(player));
    Notify([&](room::RoomCallbacks& c) { c.OnPlayerEnteredRoom(PlayerOf(static_cast<int>(player))); });
  });
}

void RoomClientService::OnPlayerLeft(wire::PlayerNumber player) {
  Deliver([this, player] { PlayerLeft(static_cast<int>(player)); });
}

void RoomClientService::PlayerLeft(int player) {
  // Taken before anything changes, so each listener gets the same description of the leaver,
  // including whether it was master at that point.
  const room::Player leaver = PlayerOf(player);
  std::erase(room_.players, player);
  views_.ReturnOrphanedViews();
  Notify([&](room::RoomCallbacks& c) { c.OnPlayerLeftRoom(leaver); });
}

void RoomClientService::OnMasterSwitched(wire::PlayerNumber master) {
  Deliver([this, master] { MasterSwitched(static_cast<int>(master)); });
}

void RoomClientService::MasterSwitched(int master) {
  // Set first, so the Player passed to the callbacks already carries the master flag.
  room_.master = master;
  views_.ReturnOrphanedViews();
  Notify([&](room::RoomCallbacks& c) { c.OnMasterClientSwitched(PlayerOf(master)); });
}


void RoomClientService::OnRoomFlags(bool visible, bool open) {
  Deliver([this, visible, open] {
    room_.visible = visible;
    room_.open = open;
  });
}

room::Player RoomClientService::PlayerOf(int number) const {
  // Membership is not checked, so a number outside the player list still yields a Player. The
  // flags are a snapshot and do not follow later changes.
  return room::Player{number, number == room_.you, number == room_.master};
}

bool RoomClientService::isMasterClient() const { return room_.isMaster(); }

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
  if (!room_.isMaster()) {
    Log::Info("Room service: only the room's master sets whether it is visible and open");
    return;
  }
  // The message carries both flags, so the local copy must change at once. Hiding and then closing
  // a visible, open room sends (false, true) and then (false, false); without this update the
  // second call would send visible as true again.
  room_.visible = visible;
  room_.open = open;
  client_.SetRoomFlags(visible, open);
}

// ---- level loading -----------------------------------------------------------------------------

void RoomClientService::LoadLevel(const std::string& scene) {
  // Only a master with scene synchronisation on tells the server; the local load below happens
  // either way.
  if (syncScene_ && isMasterClient()) {
    client_.LoadLevel(scene);
  } else if (room_.joined()) {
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
  // A non-null handle is what makes Deliver hold messages. Loading again replaces it, so the hold
  // then follows the newer load.
  levelLoad_ = world_.scenes().LoadSceneAsync(scene);
}

void RoomClientService::Deliver(std::function<void()> message) {
  // The queue is tested as well as the load because ReleaseHeldWhenLoaded clears the handle before
  // it empties the queue. A message delivered in between must line up behind those still waiting.
  if (levelLoad_ || !held_.empty()) {
    held_.push_back(std::move(message));
    return;
  }
  message();
}

// Runs a frame after the load finished, so the level's objects have been created and started.
void RoomClientService::ReleaseHeldWhenLoaded() {
  if (!levelLoad_ || !levelLoad_->isDone()) return;
  // A failed load still releases the queue; otherwise the room's messages would wait forever.
  if (levelLoad_->failed()) Log::Error("Room service: the room's level did not load: " + levelLoad_->error());
  levelLoad_.reset();
  // A held LevelLoad starts another load, which holds what comes after it.
  while (!levelLoad_ && !held_.empty()) {
    // Moved out and popped before it runs, because a handler may call Disconnect, which clears
    // held_ and would destroy the function while it is running.
    std::function<void()> message = std::move(held_.front());
    held_.pop_front();
    message();
  }
}

// ---- views -------------------------------------------------------------------------------------

void RoomClientService::ViewCreated(room::NetworkView& view) { views_.ViewCreated(view); }

void RoomClientService::ViewDestroyed(const room::NetworkView& view) { views_.ViewDestroyed(view); }

Object* RoomClientService::InstantiatePlayerObject(const std::string& templateName, Vector3 position, Quaternion rotation) {
  return views_.Instantiate(templateName, position, rotation, false);
}

// Differs from InstantiatePlayerObject only in the last argument, which marks a scene object.
Object* RoomClientService::InstantiateSceneObject(const std::string& templateName, Vector3 position, Quaternion rotation) {
  return views_.Instantiate(templateName, position, rotation, true);
}

void RoomClientService::Destroy(room::NetworkView& view) { views_.Destroy(view); }

void RoomClientService::TransferOwnership(room::NetworkView& view, int playerNumber) {
  views_.TransferOwnership(view, playerNumber);
}

// Requests from the game do not pass through Deliver, so they reach views_ at once even while a
// level loads.
void RoomClientService::SendRPC(room::NetworkView& view, std::string_view method, const room::Arguments& arguments) {
  views_.SendRPC(view, method, arguments);
}

void RoomClientService::OnCreated(const wire::Created& created) {
  // Shares one queue with calls, streams and owner changes, so a creation held during a load still
  // runs before the later messages that refer to its view.
  Deliver([this, created] { views_.SpawnCreated(created); });
}

void RoomClientService::OnDestroyed(wire::ViewId view) {
  // Uses DestroyLocalCopy, while the game's own requests go through Destroy.
  Deliver([this, view] { views_.DestroyLocalCopy(static_cast<int>(view)); });
}

void RoomClientService::OnOwnerChanged(wire::ViewId view, wire::PlayerNumber owner) {
  Deliver([this, view, owner] { views_.ChangeOwner(static_cast<int>(view), static_cast<int>(owner)); });
}

void RoomClientService::OnCall(const wire::CallFrom& call) {
  Deliver([this, call] { views_.ReceiveCall(call); });
}

void RoomClientService::OnStream(const wire::StreamFrom& update) {
  // Held updates are not merged: each one that arrived during a load is replayed in order.
  Deliver([this, update] { views_.ReceiveStream(update); });
}

}  // namespace grombolt::net
