#pragma once

#include <filesystem>
#include <string>

#include "game/campaign/SavesCollection.h"
#include "platform/engine.h"

namespace grombolt {

// The player's resources ("kvd.ps"). Everything is static: any code may read `savesCollection`
// and change the counts at any time. An object of this kind, placed in a scene, tells the file's
// folder and reloads the file when it is created.
class SaveLoad : public Component {
 public:
  static const std::string fileName;
  // Empty until an object of this kind is created in a world with a data folder: until then the
  // counts live in memory only.
  static std::filesystem::path fileDislocation;
  static SavesCollection savesCollection;

  void Created() override;

  static void IncreaseRes(int value);
  static void DecreaseRes(int value);
  static void IncreaseDH(int value);
  static void DecreaseDH(int value);
  static void IncreaseWins();
  // Hands the write of the counts as they are now to the background writer and returns at once.
  static void Save();
  // Blocks until the counts saved so far are on disk: for a clean quit and for tests.
  static void WaitForWrites();

 private:
  static void Load();
  static void WriteFile(const SavesCollection& counts);
};

}  // namespace grombolt
