/*
 * Loads and saves a small JSON object for a service, turning failures into return values and log
 * lines instead of exceptions. Reading tells a missing file, which gives an empty object, from a
 * damaged one, which gives nothing and is renamed out of the way of the next write.
 */
#include "backends/social/JsonDataFile.h"

#include <fstream>
#include <sstream>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace grombolt {

std::optional<nlohmann::json> JsonDataFile::Read() const {
  std::error_code error;
  if (path_.empty() || !std::filesystem::exists(path_, error)) return nlohmann::json::object();
  std::ifstream in(path_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    Log::Error(path_.string() + ": cannot be read");
    return std::nullopt;
  }
  // With exceptions off, malformed text parses to a discarded value, which is not an object
  // either; an empty file ends up there too.
  nlohmann::json content = nlohmann::json::parse(text.str(), nullptr, false);
  if (!content.is_object()) {
    KeepAside(content.is_discarded() ? "is not JSON" : "is not a JSON object");
    return std::nullopt;
  }
  return content;
}

bool JsonDataFile::Write(const nlohmann::json& content) const {
  if (path_.empty()) return true;
  try {
    std::filesystem::create_directories(path_.parent_path());
    AtomicFile::Write(path_, content.dump(1));
    return true;
  } catch (const std::exception& error) {
    Log::Error(path_.string() + ": cannot be written: " + error.what());
    return false;
  }
}

void JsonDataFile::KeepAside(const std::string& fault) const {
  try {
    Log::Error(path_.string() + ": " + fault + "; kept as " + AtomicFile::KeepDamagedAside(path_).string());
  } catch (const FileWriteError& error) {
    // A failed move is only logged, so Read still returns normally with nothing.
    Log::Error(path_.string() + ": " + fault + "; " + error.what());
  }
}

}  // namespace grombolt
