#pragma once

#include <filesystem>
#include <iosfwd>

namespace grombolt {

// The two commands of grombolt-save. Each returns the exit status: 0, or 1 after a message on
// `errors` naming the file and the byte or member that could not be read.
class SaveTool {
 public:
  // Prints the record in `file` as JSON.
  static int Dump(const std::filesystem::path& file, std::ostream& out, std::ostream& errors);
  // Reads a record as JSON from `in` and writes it into `file` in the save format, atomically,
  // only when the game would load it from a file of that name; then reads the file back to make sure.
  static int Write(const std::filesystem::path& file, std::istream& in, std::ostream& errors);
};

}  // namespace grombolt
