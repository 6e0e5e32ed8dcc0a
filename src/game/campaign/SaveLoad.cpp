#include "game/campaign/SaveLoad.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/campaign/MenuInGame.h"
#include "game/campaign/SaveFile.h"
#include "game/campaign/SaveFileFormat.h"
#include "game/frontend/MainMenu.h"

namespace grombolt {

const std::string SaveLoad::fileName = "kvd.ps";
std::filesystem::path SaveLoad::fileDislocation;
SavesCollection SaveLoad::savesCollection;
std::weak_ptr<BackgroundFileWriter> SaveLoad::writer_;
int SaveLoad::writesUnanswered_ = 0;
bool SaveLoad::lastWriteFailed_ = false;

namespace {

// A count read from a file may already stand at an end of the range.
void Change(std::int32_t& count, std::int64_t by) {
  constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
  count = static_cast<std::int32_t>(std::clamp(count + by, kLowest, kHighest));
}

}  // namespace

void SaveLoad::Created() {
  fileDislocation = SaveFile::PathIn(world().dataFolder(), fileName);
  std::weak_ptr<BackgroundFileWriter> writer = world().fileWriterHandle();
  if (writer.lock() != writer_.lock()) {
    // Another world is another run of the game: what the last one's writes did is on disk.
    writer_ = std::move(writer);
    writesUnanswered_ = 0;
    lastWriteFailed_ = false;
  }
  Load();
}

void SaveLoad::Load() {
  if (FileBehindCounts()) {
    // Reading now would bring back counts the player has since changed; write them instead,
    // unless a write still on its way will.
    if (writesUnanswered_ == 0) Save();
    return;
  }
  const auto read = [](std::span<const std::uint8_t> bytes) { savesCollection = SaveFileFormat::ReadSaves(bytes); };
  if (SaveFile::Read(fileDislocation, read) == SaveFile::Outcome::Missing) Save();
}

void SaveLoad::IncreaseRes(int value) {
  Change(savesCollection.CountRes, value);
  Save();
}

void SaveLoad::DecreaseRes(int value) {
  Change(savesCollection.CountRes, -std::int64_t{value});
  Save();
}

void SaveLoad::IncreaseDH(int value) {
  Change(savesCollection.CountDH, value);
  Save();
}

void SaveLoad::DecreaseDH(int value) {
  Change(savesCollection.CountDH, -std::int64_t{value});
  Save();
}

void SaveLoad::IncreaseWins() {
  Change(savesCollection.CountWins, 1);
  Save();
}

// The main menu's counters follow every change, and the in-battle menu's game-over screen turns
// its video offer into the replay offer as soon as a boost arrives.
void SaveLoad::Save() {
  if (MainMenu::refreshCounts) MainMenu::refreshCounts();
  if (MenuInGame::RefreshGameOverType) MenuInGame::RefreshGameOverType();
  WriteFile();
}

void SaveLoad::WaitForWrites() {
  if (const auto writer = writer_.lock()) writer->WaitUntilIdle();
}

// The bytes are made on the main thread, so each write holds one consistent set of counts.
void SaveLoad::WriteFile() {
  const auto writer = writer_.lock();
  if (fileDislocation.empty() || !writer) return;
  ++writesUnanswered_;
  writer->Write(fileDislocation, SaveFileFormat::Write(savesCollection), &SaveLoad::Written);
}

// Writes come back in the order they were asked for, so the last answer tells how the file stands.
void SaveLoad::Written(bool written) {
  --writesUnanswered_;
  lastWriteFailed_ = !written;
}

bool SaveLoad::FileBehindCounts() { return writesUnanswered_ > 0 || lastWriteFailed_; }

}  // namespace grombolt
