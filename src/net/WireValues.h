#pragma once

// The game's call arguments and stream values as the wire carries them, and back.

#include "engine/math/Quaternion.h"
#include "net/wire/RoomWire.h"
#include "platform/room.h"

namespace grombolt::net {

wire::Values ToWire(const room::Arguments& arguments);
room::Arguments FromWire(const wire::Values& values);
wire::Vector3 ToWire(Vector3 v);
wire::Quaternion ToWire(Quaternion q);
Vector3 FromWire(wire::Vector3 v);
Quaternion FromWire(wire::Quaternion q);

}  // namespace grombolt::net
