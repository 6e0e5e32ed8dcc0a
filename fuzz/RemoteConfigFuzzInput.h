#pragma once

// One input of the remote-configuration fuzzer, shared by the fuzz target and the test that replays
// its corpus: any text, parsed as a server's answer. Text that is not a configuration must end as a
// RemoteValuesError; what is accepted must write back as JSON that parses to the same values, and
// every value must read as each of the three types. Answers whether the text was accepted; any
// other exception escapes to the caller, a broken round trip aborts.

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

#include "backends/analytics/RemoteValues.h"

namespace grombolt::test {

inline nlohmann::json WrittenRemoteValues(const RemoteValues::Values& values) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& entry : values) std::visit([&](const auto& v) { object[entry.first] = v; }, entry.second);
  return object;
}

inline bool ParseRemoteConfigInput(std::string_view text) {
  RemoteValues::Values values;
  try {
    values = RemoteValues::Parse(std::string(text), "fuzz");
  } catch (const RemoteValuesError&) {
    return false;
  }
  if (RemoteValues::Parse(WrittenRemoteValues(values).dump(), "written") != values) std::abort();
  RemoteValues remote;
  remote.Fetched(values);
  remote.Activate();
  for (const auto& entry : values) {
    (void)remote.GetDouble(entry.first);
    (void)remote.GetBool(entry.first);
    (void)remote.GetString(entry.first);
  }
  return true;
}

}  // namespace grombolt::test
