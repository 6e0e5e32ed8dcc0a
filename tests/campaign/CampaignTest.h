#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace grombolt::test {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
// One of the save files written by an independent implementation of the format.
std::filesystem::path Fixture(const char* name);
// A folder of its own under the system's temporary folder, removed with its content at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// While it lives, every write of this process into a file fails as on a disk with no room left
// (the file size limit is 0), for the worker threads too. Folders and renames still work.
class DiskFull {
 public:
  DiskFull();
  ~DiskFull();
  DiskFull(const DiskFull&) = delete;
  DiskFull& operator=(const DiskFull&) = delete;

 private:
  rlimit previousLimit_{};
  void (*previousHandler_)(int) = nullptr;
};

// A headless world whose data folder is a scratch folder, with the campaign's kinds registered.
// Background writes are waited for before the folder goes.
class CampaignTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh world and fresh statics on the same data folder, as at the next start of the game.
  void Restart();
  // Restart with an empty data folder, as on a new device: for tables of cases.
  void StartAfresh();
  // A new root object holding one component of kind T, created at once and started by one frame.
  template <class T>
  T& Place(const std::string& name = "Manager") {
    T& component = world->CreateObject(name).AddComponent<T>();
    world->Step(0.02);
    return component;
  }
  std::filesystem::path DataFile(const char* name) const { return data.path() / name; }

  ScratchFolder data;
  std::unique_ptr<World> world;
};

}  // namespace grombolt::test
