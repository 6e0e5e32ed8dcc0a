#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/campaign/SaveFileFormat.h"

namespace grombolt {

// JSON that does not describe a save record; the message starts with the member that is wrong
// ("[2].levels[0].countStars: ...").
class SaveJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The save records as JSON, members in the records' order:
//   levels     [{"name":"Desert","isOpen":true,"levels":[{"name":"1","countStars":3,"isOpen":true},...]},...]
//   resources  {"CountWins":7,"CountDH":0,"CountRes":4}
//   settings   {"isSound":true,"isMusic":false,"useControlLeftHand":false,"typeControl":"...","quality":"..."}
class SaveJson {
 public:
  static nlohmann::ordered_json ToJson(const SaveFileFormat::Record& record);
  // The kind of record is told by the shape: a list of worlds, or an object with the members of
  // the resources or of the settings. Every member must be there, and no other.
  static SaveFileFormat::Record FromJson(const nlohmann::ordered_json& json);
};

}  // namespace grombolt
