#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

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
  // Throws SaveJsonError for text that is not JSON, holds a number no JSON number type holds, or
  // nests deeper than any save record does (a bound that keeps hostile input from exhausting the
  // stack of whoever walks the parsed tree).
  static nlohmann::ordered_json Parse(const std::string& text);
  static nlohmann::ordered_json ToJson(const SaveFileFormat::Record& record);
  // The kind of record is told by the shape: a list of worlds, or an object with the members of
  // the resources or of the settings. Every member must be there, and no other.
  static SaveFileFormat::Record FromJson(const nlohmann::ordered_json& json);
};

}  // namespace grombolt
