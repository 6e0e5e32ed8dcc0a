// Until co-op joins a room there is never a connection, so leaving one does nothing.

#include "platform/room.h"

namespace grombolt::room {

bool IsConnected() { return false; }

void Disconnect() {}

}  // namespace grombolt::room
