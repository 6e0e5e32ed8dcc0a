/*
 * Parses JSON from a file or from memory and turns a failed open or a parser exception into a
 * ContentError with the source's name, so callers have one error type to handle.
 */
#include "engine/JsonFile.h"

#include <fstream>

#include "engine/ContentError.h"

namespace grombolt {

nlohmann::json JsonFile::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string(), "", "", "the file cannot be opened");
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(file.string(), "", "", e.what());
  }
}

nlohmann::json JsonFile::Parse(std::string_view text, const std::string& name) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(name, "", "", e.what());
  }
}

}  // namespace grombolt
