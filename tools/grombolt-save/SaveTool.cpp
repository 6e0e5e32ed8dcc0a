#include "SaveTool.h"

#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "SaveJson.h"
#include "engine/AtomicFile.h"
#include "game/campaign/LevelProgressManager.h"
#include "game/campaign/OthersManager.h"
#include "game/campaign/SaveFile.h"
#include "game/campaign/SaveLoad.h"

namespace grombolt {
namespace {

constexpr int kUnreadable = 1;

// A record that must not go into the file asked for; the message says why.
class RefusedRecord : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// In the order of SaveFileFormat::Record's alternatives.
constexpr const char* kRecordKinds[] = {"a list of worlds", "the player's resources", "the settings"};

struct GameFile {
  std::string name;
  std::size_t kind;
  const char* holds;
};

const GameFile* GameFileNamed(const std::filesystem::path& file) {
  static const GameFile kGameFiles[] = {
      {LevelProgressManager::kFileName, 0, "the campaign progress"},
      {SaveLoad::fileName, 1, "the player's resources"},
      {OthersManager::kFileName, 2, "the settings"},
  };
  for (const GameFile& game : kGameFiles) {
    if (file.filename() == game.name) return &game;
  }
  return nullptr;
}

// The game tells what a file holds by its name alone, so a record of another kind would be lost.
void CheckKindFitsFile(const std::filesystem::path& file, const SaveFileFormat::Record& record) {
  const GameFile* game = GameFileNamed(file);
  if (!game || game->kind == record.index()) return;
  throw RefusedRecord(game->name + " holds " + game->holds + ", not " + kRecordKinds[record.index()]);
}

// Reads the bytes as the game reads its save files, limits included.
void CheckGameLoads(std::span<const std::uint8_t> bytes, const char* when) {
  try {
    SaveFileFormat::ReadAny(bytes);
  } catch (const SaveFormatError& e) {
    throw RefusedRecord(std::string(when) + ": the game could not load it (" + e.what() + ")");
  }
}

std::string JsonText(const SaveFileFormat::Record& record, const std::filesystem::path& file, std::ostream& errors) {
  const nlohmann::ordered_json json = SaveJson::ToJson(record);
  try {
    return json.dump();
  } catch (const nlohmann::ordered_json::type_error&) {
    // The game takes such text as it stands, so the file is good; JSON cannot say it exactly.
    errors << "grombolt-save: " << file.string()
           << ": holds text that is not UTF-8, shown with U+FFFD in its place; writing this back changes that text\n";
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
}

int Fail(std::ostream& errors, const std::filesystem::path& file, const std::string& message) {
  errors << "grombolt-save: " << file.string() << ": " << message << '\n';
  return kUnreadable;
}

}  // namespace

int SaveTool::Dump(const std::filesystem::path& file, std::ostream& out, std::ostream& errors) {
  try {
    const auto bytes = SaveFile::ReadBytes(file);
    if (!bytes) return Fail(errors, file, "no such file");
    out << JsonText(SaveFileFormat::ReadAny(*bytes), file, errors) << '\n';
    return 0;
  } catch (const SaveFormatError& e) {
    return Fail(errors, file, e.what());
  }
}

int SaveTool::Write(const std::filesystem::path& file, std::istream& in, std::ostream& errors) {
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  try {
    const auto record = SaveJson::FromJson(SaveJson::Parse(text));
    CheckKindFitsFile(file, record);
    const auto bytes = SaveFileFormat::Write(record);
    // Checked before the write too, so that a record the game would turn away never replaces a good file.
    CheckGameLoads(bytes, "not written");
    AtomicFile::Write(file, std::as_bytes(std::span(bytes)));
    const auto written = SaveFile::ReadBytes(file);
    CheckGameLoads(written.value_or(std::vector<std::uint8_t>{}), "written, then read back");
    return 0;
  } catch (const SaveJsonError& e) {
    return Fail(errors, file, std::string("standard input, ") + e.what());
  } catch (const RefusedRecord& e) {
    return Fail(errors, file, e.what());
  } catch (const SaveFormatError& e) {
    return Fail(errors, file, std::string("written, then read back: ") + e.what());
  } catch (const FileWriteError& e) {
    return Fail(errors, file, e.what());
  }
}

}  // namespace grombolt
