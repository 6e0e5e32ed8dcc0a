// The room service of whichever world the game runs (tests may run several).

#include "net/RoomClientService.h"

namespace grombolt::room {

bool IsConnected() {
  for (const net::RoomClientService* service : net::RoomClientService::Live()) {
    if (service->state() != ClientState::Disconnected) return true;
  }
  return false;
}

void Disconnect() {
  for (net::RoomClientService* service : net::RoomClientService::Live()) service->Disconnect();
}

}  // namespace grombolt::room
