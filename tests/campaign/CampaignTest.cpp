/*
 * Gives campaign tests a world over a private folder, with helpers that read, write and block
 * files. Saves may still be on their way in the background and their state sits in statics, so the
 * fixture waits for writes before it drops the world, resets those statics or deletes files.
 * Restart keeps the folder's content, while StartAfresh empties it and then restarts.
 */
#include "CampaignTest.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "game/campaign/SaveLoad.h"

namespace grombolt::test {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Throwing makes an absent save a failed test instead of an empty list of bytes.
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path Fixture(const char* name) { return std::filesystem::path(GROMBOLT_NRBF_FIXTURES) / name; }

ScratchFolder::ScratchFolder() {
  static std::atomic<int> counter{0};
  // The process id keeps parallel test runs apart and the counter keeps folders of one run apart.
  // An id can come round again, hence the removal of leftovers below.
  path_ = std::filesystem::temp_directory_path() /
          ("grombolt-campaign-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  // The overload taking an error code does not throw, which matters in a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

DiskFull::DiskFull() {
  // Past the limit a write fails with EFBIG, once the signal that would end the process is ignored.
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  ::getrlimit(RLIMIT_FSIZE, &previousLimit_);
  rlimit none = previousLimit_;
  // Lowering just the soft limit lets the destructor raise it again without privileges.
  none.rlim_cur = 0;
  ::setrlimit(RLIMIT_FSIZE, &none);
}

// The limit goes back before the handler: the other way round, a write in between could raise the
// signal with its old, possibly fatal, handling.
DiskFull::~DiskFull() {
  ::setrlimit(RLIMIT_FSIZE, &previousLimit_);
  std::signal(SIGXFSZ, previousHandler_);
}

void CampaignTest::SetUp() { Restart(); }

void CampaignTest::TearDown() {
  SaveLoad::WaitForWrites();
  world.reset();
}

void CampaignTest::StartAfresh() {
  SaveLoad::WaitForWrites();
  for (const auto& entry : std::filesystem::directory_iterator(data.path())) std::filesystem::remove_all(entry.path());
  Restart();
}

void CampaignTest::Restart() {
  SaveLoad::WaitForWrites();
  // The old world goes before the statics are reset, so nothing it does on its way out reaches the
  // fresh ones.
  world.reset();
  // What a new process would start with.
  SaveLoad::savesCollection = SavesCollection();
  SaveLoad::fileDislocation.clear();
  WorldSettings settings;
  settings.dataFolder = data.path();
  world = std::make_unique<World>(std::move(settings));
}

}  // namespace grombolt::test
