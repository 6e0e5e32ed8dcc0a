#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "game/campaign/OthersInfo.h"
#include "game/campaign/SavesCollection.h"
#include "game/campaign/WorldInfo.h"

namespace grombolt {

// A save file that is not the record asked for. The message names the byte where reading failed
// ("byte 42: ...") or the member that was wrong ("[2].levels[0].countStars: ...").
class SaveFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The three save records as object graphs, laid out record for record as the format's reference
// serializer lays them out, so that any reader of the format reads what we write.
// Needs no World: the save tool and the tests use it on its own.
class SaveFileFormat {
 public:
  // The library the record classes are recorded in.
  static const std::string kLibrary;
  using Record = std::variant<WorldList, SavesCollection, OthersInfo>;

  static std::vector<std::uint8_t> Write(const WorldList& worlds);
  static std::vector<std::uint8_t> Write(const SavesCollection& saves);
  static std::vector<std::uint8_t> Write(const OthersInfo& info);
  static std::vector<std::uint8_t> Write(const Record& record);

  // Each throws SaveFormatError.
  static WorldList ReadLevels(std::span<const std::uint8_t> bytes);
  static SavesCollection ReadSaves(std::span<const std::uint8_t> bytes);
  static OthersInfo ReadOthers(std::span<const std::uint8_t> bytes);
  // Whichever of the three records the file holds, told by its root class.
  static Record ReadAny(std::span<const std::uint8_t> bytes);
};

}  // namespace grombolt
