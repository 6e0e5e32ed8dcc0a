#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/campaign/SavesCollection.h"
#include "platform/engine.h"

namespace grombolt {

// The player's resources ("kvd.ps"). Everything is static: any code may read `savesCollection`
// and change the counts at any time. An object of this kind, placed in a scene, tells the file's
// folder and reloads the file when it is created. The counts in memory are the truth: the file
// is read only while it holds what was last written.
class SaveLoad : public Component {
 public:
  static const std::string fileName;
  // Empty until an object of this kind is created in a world with a data folder: until then the
  // counts live in memory only.
  static std::filesystem::path fileDislocation;
  static SavesCollection savesCollection;

  void Created() override;

  // The counts stop at the ends of their range rather than wrap around.
  static void IncreaseRes(int value);
  static void DecreaseRes(int value);
  static void IncreaseDH(int value);
  static void DecreaseDH(int value);
  static void IncreaseWins();
  // Hands the write of the counts as they are now to the world's background writer and returns at once.
  static void Save();
  // Blocks until the counts saved so far are on disk or have failed to get there: for tests.
  static void WaitForWrites();

 private:
  static void Load();
  static void WriteFile();
  static void Written(bool written);
  static bool FileBehindCounts();

  // The writer of the world of the last object created; empty once that world is gone.
  static std::weak_ptr<BackgroundFileWriter> writer_;
  // Writes handed to the writer whose outcome has not come back yet.
  static int writesUnanswered_;
  // The last write to come back failed, so the file holds older counts than memory.
  static bool lastWriteFailed_;
};

}  // namespace grombolt
