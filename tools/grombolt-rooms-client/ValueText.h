#pragma once

// Call arguments and stream values as the scripted client reads and prints them, one word a value:
// i:3, f:0.5, v2:1,2, v3:1,2,3 and w:4 (a weapon code).

#include <optional>
#include <string>
#include <string_view>

#include "net/wire/RoomWire.h"

namespace grombolt::roomsclient {

std::optional<wire::Value> ParseValue(std::string_view word);
std::string FormatValue(const wire::Value& value);
// The values with a space before each.
std::string FormatValues(const wire::Values& values);
std::string FormatVector(const wire::Vector3& vector);

}  // namespace grombolt::roomsclient
