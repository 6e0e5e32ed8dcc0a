#include "game/campaign/SaveLoad.h"

#include "game/campaign/SaveFile.h"
#include "game/campaign/SaveFileFormat.h"
#include "game/campaign/SaveWriter.h"

namespace grombolt {

const std::string SaveLoad::fileName = "kvd.ps";
std::filesystem::path SaveLoad::fileDislocation;
SavesCollection SaveLoad::savesCollection;

void SaveLoad::Created() {
  fileDislocation = SaveFile::PathIn(world().dataFolder(), fileName);
  Load();
}

void SaveLoad::Load() {
  if (!SaveFile::Exists(fileDislocation)) {
    Save();
    return;
  }
  // While a write is still under way the file lags behind the counts in memory.
  if (SaveWriter::Shared().busy()) return;
  const auto read = [](std::span<const std::uint8_t> bytes) { savesCollection = SaveFileFormat::ReadSaves(bytes); };
  SaveFile::Read(fileDislocation, read, SaveFile::WhenDamaged::LeaveInPlace);
}

void SaveLoad::IncreaseRes(int value) {
  savesCollection.CountRes += value;
  Save();
}

void SaveLoad::DecreaseRes(int value) {
  savesCollection.CountRes -= value;
  Save();
}

void SaveLoad::IncreaseDH(int value) {
  savesCollection.CountDH += value;
  Save();
}

void SaveLoad::DecreaseDH(int value) {
  savesCollection.CountDH -= value;
  Save();
}

void SaveLoad::IncreaseWins() {
  savesCollection.CountWins += 1;
  Save();
}

void SaveLoad::Save() { WriteFile(savesCollection); }

void SaveLoad::WaitForWrites() { SaveWriter::Shared().WaitUntilIdle(); }

// The copy is taken on the main thread, so each write holds one consistent set of counts.
void SaveLoad::WriteFile(const SavesCollection& counts) {
  if (fileDislocation.empty()) return;
  SaveWriter::Shared().Write(fileDislocation, SaveFileFormat::Write(counts));
}

}  // namespace grombolt
