/*
 * Chooses the application's data folder from the command line or the environment, then makes sure
 * it can be used. Resolve only works out the path; Prepare is the step that creates and checks it.
 */
#include "engine/DataFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace grombolt {
namespace {

// A variable set to empty text counts as unset, so Resolve moves on to its next choice.
std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

}  // namespace

std::filesystem::path DataFolder::Resolve(const std::optional<std::string>& commandLineChoice) {
  if (commandLineChoice && !commandLineChoice->empty()) return *commandLineChoice;
  if (auto chosen = Environment("GROMBOLT_DATA")) return *chosen;
  if (auto xdg = Environment("XDG_DATA_HOME")) return std::filesystem::path(*xdg) / "grombolt";
  if (auto home = Environment("HOME")) return std::filesystem::path(*home) / ".local/share/grombolt";
  return std::filesystem::current_path() / "grombolt-data";
}

void DataFolder::Prepare(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder)) {
    throw DataFolderError("The data folder " + folder.string() + " cannot be created" +
                          (error ? ": " + error.message() : ""));
  }
  // Creating files in a folder takes both write and search permission on it.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    throw DataFolderError("The data folder " + folder.string() + " is not writable");
  }
}

}  // namespace grombolt
