#pragma once

// One ENet host on a thread of its own, with the connections and rooms it holds. Nothing of a
// worker is touched from another thread; what workers share goes through the ServerContext.

#include <enet/enet.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "server/Connection.h"
#include "server/Room.h"
#include "server/ServerContext.h"

namespace grombolt::rooms {

class Worker {
 public:
  Worker(int index, ServerContext& context);
  ~Worker();  // stops
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Binds the host; the thread starts with Run().
  bool Bind(const ENetAddress& address, std::size_t peers, std::string& error);
  std::uint16_t port() const;
  void Run();
  void Stop();

 private:
  void Loop();
  void OnConnect(ENetPeer* peer);
  void OnDisconnect(ENetPeer* peer);
  void OnReceive(Connection& connection, const ENetPacket& packet);
  void Dispatch(Connection& connection, const wire::Message& message);
  void OnHello(Connection& connection, const wire::Hello& hello);
  void OnJoinRandom(Connection& connection);
  void OnJoinRoom(Connection& connection, const wire::JoinRoom& join);
  void OnCreateRoom(Connection& connection, const wire::CreateRoom& create);
  void OnLeaveRoom(Connection& connection);
  void OnRoomMessage(Connection& connection, const wire::Message& message);

  void Redirect(Connection& connection, const Placement& placement);
  void EnterRoom(Connection& connection, Room& room);
  void CreateHere(Connection& connection, RoomOptions options);
  void LeaveRoom(Connection& connection);
  // Logs the refusal; a client refused too often is cut off.
  void Refuse(Connection& connection, const std::string& reason);
  void CutOff(Connection& connection, const std::string& reason);
  void FlushStreams();

  int index_;
  ServerContext& context_;
  ENetHost* host_ = nullptr;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::unordered_map<ENetPeer*, std::unique_ptr<Connection>> connections_;
  std::unordered_map<std::string, std::unique_ptr<Room>> rooms_;
  std::unordered_set<Room*> dirty_;  // rooms with stream updates to relay
};

}  // namespace grombolt::rooms
