/*
 * Loads files for tests as raw bytes and finds them by directory or by fixture name. Fixture names
 * are resolved against a directory fixed at compile time.
 */
#include "TestFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace grombolt::nrbf::test {

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  // Binary mode keeps line-ending translation from altering the bytes.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory iteration has no specified order, so sorting makes runs repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

std::filesystem::path FixturePath(const char* name) {
  return std::filesystem::path(GROMBOLT_NRBF_FIXTURES) / name;
}

}  // namespace grombolt::nrbf::test
