#pragma once

// The realtime room service that co-op battles run on.

namespace grombolt::room {

bool IsConnected();
// Leaves the room and the service; harmless when not connected.
void Disconnect();

}  // namespace grombolt::room
