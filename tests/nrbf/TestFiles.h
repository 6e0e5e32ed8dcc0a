/*
 * Gives tests the paths and raw bytes of files on disk; a file that can't be opened throws.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace grombolt::nrbf::test {

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& directory);  // sorted
std::filesystem::path FixturePath(const char* name);

}  // namespace grombolt::nrbf::test
