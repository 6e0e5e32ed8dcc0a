#include "SaveTool.h"

#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "SaveJson.h"
#include "engine/AtomicFile.h"
#include "game/campaign/SaveFile.h"

namespace grombolt {
namespace {

constexpr int kUnreadable = 1;

int Fail(std::ostream& errors, const std::filesystem::path& file, const std::string& message) {
  errors << "grombolt-save: " << file.string() << ": " << message << '\n';
  return kUnreadable;
}

}  // namespace

int SaveTool::Dump(const std::filesystem::path& file, std::ostream& out, std::ostream& errors) {
  try {
    const auto bytes = SaveFile::ReadBytes(file);
    if (!bytes) return Fail(errors, file, "no such file");
    out << SaveJson::ToJson(SaveFileFormat::ReadAny(*bytes)).dump() << '\n';
    return 0;
  } catch (const SaveFormatError& e) {
    return Fail(errors, file, e.what());
  }
}

int SaveTool::Write(const std::filesystem::path& file, std::istream& in, std::ostream& errors) {
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  try {
    const auto record = SaveJson::FromJson(nlohmann::ordered_json::parse(text));
    const auto bytes = SaveFileFormat::Write(record);
    AtomicFile::Write(file, std::as_bytes(std::span(bytes)));
    return 0;
  } catch (const nlohmann::json::parse_error& e) {
    return Fail(errors, file, "standard input, byte " + std::to_string(e.byte) + ": not JSON (" + e.what() + ")");
  } catch (const SaveJsonError& e) {
    return Fail(errors, file, std::string("standard input, ") + e.what());
  } catch (const FileWriteError& e) {
    return Fail(errors, file, e.what());
  }
}

}  // namespace grombolt
