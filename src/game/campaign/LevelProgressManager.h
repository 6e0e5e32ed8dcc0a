#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/campaign/WorldInfo.h"
#include "platform/engine.h"

namespace grombolt {

// Knows which worlds and levels are open, the stars earned on each level and which level is being
// played; keeps that in "Levels.gd". One lives for the whole run, kept across scene loads.
class LevelProgressManager : public Component {
 public:
  static constexpr const char* kFileName = "Levels.gd";
  static constexpr int kLevelsPerWorld = 10;
  static constexpr int kMostStars = 3;

  static Ref<LevelProgressManager> instance;
  // Set by the menus when the battle being started gives the player's tank double health; never saved.
  static bool isDoubleHealth;
  // A level scene ("Desert3") that becomes the current level when the controller starts, in place
  // of the stored one: a battle opened by name plays as if chosen in the level selection. Used once.
  static std::string startLevelScene;

  void Created() override;
  void Start() override;

  std::string GetWorldName(int index) const;
  static std::string GetLevelName(int index);
  // The world of that name; a world never heard of is made (closed, ten closed levels) and appended.
  WorldInfo& GetWorldInfo(const std::string& name);
  // Null when the world has no level of that name.
  LevelInfo* GetLevelInfo(const std::string& worldName, const std::string& levelName);
  LevelInfo* GetLevelInfo(int worldIndex, int levelIndex);
  bool IsOpenWorld(const std::string& name);
  bool IsOpenLevel(const std::string& worldName, const std::string& levelName);
  bool IsNextLevelExist();
  int GetAllCollectedStars() const;
  void CompleteCurrentLevel(int countStars);
  void OpenNextLevel();
  // The index of the world just opened by the star total, or -1.
  int TryOpenWorld();
  void GoNextLevel();
  void GoNextWorld();
  // Loads the current level with the in-battle menu, its world's shadows prepared first.
  void PlayCurrentLevel();
  // The same without preparing the shadows.
  void PlayCurrentlevel();
  bool isTutorialLevel() const;
  void Save();
  void Load();
  void ResetData();

  WorldList worlds;
  int currentWorldIndex = 0;
  int currentLevelIndex = 0;
  std::vector<std::string> worldsNames;
  std::vector<int> starsForOpenWorld;

 private:
  void FillWorldTable();
  void MakeCurrentLevel(const std::string& scene);
  void ClampStoredStars();
  void AddMissingWorlds();
  LevelInfo* CurrentLevel();
  LevelInfo* LevelAt(int worldIndex, int levelIndex);
  std::filesystem::path FilePath() const;
};

}  // namespace grombolt
