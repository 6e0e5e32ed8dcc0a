/*
 * Keeps the campaign's worlds and levels in memory and writes the whole list out on each Save.
 * Start fills the world table, picks the current level, then loads the file and adds the worlds it
 * lacks. Lookups by name go through GetWorldInfo, which creates an unknown world; the progress
 * operations go by position through LevelAt, so the order of `worlds` has to match the table.
 */
#include "game/campaign/LevelProgressManager.h"

#include <algorithm>
#include <numeric>

#include "game/arena/ShadowChanger.h"
#include "game/campaign/SaveFile.h"
#include "game/campaign/SaveFileFormat.h"
#include "game/campaign/SingleInstance.h"
#include "game/frontend/LoadingScreenManager.h"

namespace grombolt {

Ref<LevelProgressManager> LevelProgressManager::instance;
bool LevelProgressManager::isDoubleHealth = false;
std::string LevelProgressManager::startLevelScene;

namespace {

struct CampaignWorld {
  const char* name;
  int starsToOpen;
};

// A row's position is the world's index everywhere: in currentWorldIndex, in starsForOpenWorld and
// in the stored list. The number is the star total over all worlds, not the stars of the world
// before it.
constexpr CampaignWorld kCampaign[] = {
    {"Desert", 0}, {"Lava", 20}, {"Snow", 40}, {"Factory", 60}, {"Grass", 80}, {"Island", 100}, {"Pier", 120},
};
constexpr const char* kFirstWorld = "Desert";

WorldInfo NewWorld(const std::string& name) {
  WorldInfo world(name);
  for (int i = 0; i < LevelProgressManager::kLevelsPerWorld; ++i) {
    world.levels.emplace_back(LevelProgressManager::GetLevelName(i));
  }
  if (name == kFirstWorld) {
    world.isOpen = true;
    world.levels.front().isOpen = true;
  }
  return world;
}

}  // namespace

void LevelProgressManager::Created() { SingleInstance::Claim(instance, *this); }

void LevelProgressManager::Start() {
  // An instance other than the shared one must not read the settings, use up startLevelScene or
  // touch the file.
  if (instance.get() != this) return;
  FillWorldTable();
  currentWorldIndex = world().prefs().GetInt("currentWorldIndex", 0);
  currentLevelIndex = world().prefs().GetInt("CurrentLevelIndex", 0);
  // Comes after the table is filled, because it searches the table, and after the stored indexes
  // are read, so that a named scene overrides them. An empty or unknown name leaves them as they
  // are.
  MakeCurrentLevel(startLevelScene);
  startLevelScene.clear();
  Load();
}

// A campaign level's scene is its world's name and its number: "Desert3" is world 0, level 2.
void LevelProgressManager::MakeCurrentLevel(const std::string& scene) {
  for (std::size_t index = 0; index < worldsNames.size(); ++index) {
    const std::string& name = worldsNames[index];
    if (scene.compare(0, name.size(), name) != 0) continue;
    for (int level = 0; level < kLevelsPerWorld; ++level) {
      // The whole rest of the name is compared, so "Desert10" gives level 9 and is not taken for
      // "Desert1".
      if (scene.substr(name.size()) != GetLevelName(level)) continue;
      currentWorldIndex = static_cast<int>(index);
      currentLevelIndex = level;
      return;
    }
  }
}

void LevelProgressManager::FillWorldTable() {
  worldsNames.clear();
  starsForOpenWorld.clear();
  for (const CampaignWorld& entry : kCampaign) {
    worldsNames.emplace_back(entry.name);
    starsForOpenWorld.push_back(entry.starsToOpen);
  }
}

std::string LevelProgressManager::GetWorldName(int index) const {
  return index >= 0 && index < static_cast<int>(worldsNames.size()) ? worldsNames[index] : std::string();
}

std::string LevelProgressManager::GetLevelName(int index) { return std::to_string(index + 1); }

// A question about an unknown name lengthens the list, and the next Save stores the new world too.
WorldInfo& LevelProgressManager::GetWorldInfo(const std::string& name) {
  auto found = std::find_if(worlds.begin(), worlds.end(), [&](const WorldInfo& w) { return w.name == name; });
  if (found != worlds.end()) return *found;
  return worlds.emplace_back(NewWorld(name));
}

LevelInfo* LevelProgressManager::GetLevelInfo(const std::string& worldName, const std::string& levelName) {
  auto& levels = GetWorldInfo(worldName).levels;
  auto found = std::find_if(levels.begin(), levels.end(), [&](const LevelInfo& l) { return l.name == levelName; });
  return found != levels.end() ? &*found : nullptr;
}

LevelInfo* LevelProgressManager::GetLevelInfo(int worldIndex, int levelIndex) {
  // An index outside the world table names no world; asking by its empty name would make one.
  const std::string worldName = GetWorldName(worldIndex);
  return worldName.empty() ? nullptr : GetLevelInfo(worldName, GetLevelName(levelIndex));
}

bool LevelProgressManager::IsOpenWorld(const std::string& name) {
  WorldInfo& found = GetWorldInfo(name);
  if (found.name == kFirstWorld) {
    found.isOpen = true;
    Save();
  }
  return found.isOpen;
}

bool LevelProgressManager::IsOpenLevel(const std::string& worldName, const std::string& levelName) {
  const LevelInfo* level = GetLevelInfo(worldName, levelName);
  return level && level->isOpen;
}

bool LevelProgressManager::IsNextLevelExist() {
  // Levels 0 to 8 have a successor in their own world. After level 9 the answer depends on whether
  // the table has a next world and whether it is open.
  if (currentLevelIndex <= kLevelsPerWorld - 2) return true;
  const std::string nextWorld = GetWorldName(currentWorldIndex + 1);
  return !nextWorld.empty() && IsOpenWorld(nextWorld);
}

int LevelProgressManager::GetAllCollectedStars() const {
  int total = 0;
  for (const WorldInfo& w : worlds) {
    total = std::accumulate(w.levels.begin(), w.levels.end(), total,
                            [](int sum, const LevelInfo& level) { return sum + level.countStars; });
  }
  return total;
}

void LevelProgressManager::CompleteCurrentLevel(int countStars) {
  LevelInfo* level = CurrentLevel();
  if (!level) {
    Log::Error("CompleteCurrentLevel: there is no level " + std::to_string(currentLevelIndex) + " in world " +
               std::to_string(currentWorldIndex) + "; nothing is stored");
    return;
  }
  // A worse replay never lowers the record: 2 stars after 3 leave 3.
  level->countStars = std::max(countStars, level->countStars);
  // Saved here as well because OpenNextLevel returns without saving on a world's last level.
  Save();
  OpenNextLevel();
}

void LevelProgressManager::OpenNextLevel() {
  if (currentLevelIndex + 1 > kLevelsPerWorld - 1) return;
  LevelInfo* next = LevelAt(currentWorldIndex, currentLevelIndex + 1);
  if (!next) return;
  next->isOpen = true;
  Save();
}

int LevelProgressManager::TryOpenWorld() {
  const int total = GetAllCollectedStars();
  const int count = static_cast<int>(std::min(starsForOpenWorld.size(), worlds.size()));
  for (int index = 0; index < count; ++index) {
    WorldInfo& candidate = worlds[index];
    // Opens at most one world per call, the lowest that qualifies. With 45 stars and both Lava and
    // Snow closed, this call returns 1 and the next one returns 2.
    if (total < starsForOpenWorld[index] || candidate.isOpen) continue;
    candidate.isOpen = true;
    // A world opened without its first level would have nothing to play.
    if (!candidate.levels.empty()) candidate.levels.front().isOpen = true;
    Save();
    return index;
  }
  return -1;
}

void LevelProgressManager::GoNextLevel() {
  currentLevelIndex += 1;
  // After Desert's tenth level comes the first level of Lava. In the last world GoNextWorld stays
  // put, so play starts again at that world's first level.
  if (currentLevelIndex > kLevelsPerWorld - 1) {
    GoNextWorld();
    currentLevelIndex = 0;
  }
  Save();
}

void LevelProgressManager::GoNextWorld() {
  // Only the worlds of the table have levels to play; worlds asked for by other names do not count.
  currentWorldIndex = std::min(currentWorldIndex + 1, static_cast<int>(worldsNames.size()) - 1);
}

void LevelProgressManager::PlayCurrentLevel() {
  if (ShadowChanger::instance) ShadowChanger::instance->LoadTextures(GetWorldName(currentWorldIndex));
  PlayCurrentlevel();
}

void LevelProgressManager::PlayCurrentlevel() {
  LoadingScreenManager::LoadScenes(world(), GetWorldName(currentWorldIndex) + GetLevelName(currentLevelIndex), "MenuInGame",
                                   Color::black());
}

// Only the presence of the key counts; its value is not read.
bool LevelProgressManager::isTutorialLevel() const { return !world().prefs().HasKey("WasTrained"); }

void LevelProgressManager::Save() { SaveFile::Write(FilePath(), SaveFileFormat::Write(worlds)); }

void LevelProgressManager::Load() {
  const auto read = [this](std::span<const std::uint8_t> bytes) { worlds = SaveFileFormat::ReadLevels(bytes); };
  // A damaged file counts as no progress. The emptied list is then refilled below in table order,
  // with only the first world and its first level open.
  if (SaveFile::Read(FilePath(), read) == SaveFile::Outcome::Damaged) worlds.clear();
  ClampStoredStars();
  if (worlds.size() < worldsNames.size()) AddMissingWorlds();
}

// A level earns 0 to 3 stars; anything else in the file would throw the star total off, or past
// the range of its type.
void LevelProgressManager::ClampStoredStars() {
  for (WorldInfo& stored : worlds) {
    for (LevelInfo& level : stored.levels) level.countStars = std::clamp(level.countStars, 0, kMostStars);
  }
}

void LevelProgressManager::AddMissingWorlds() {
  for (const std::string& name : worldsNames) {
    // Called for its side effect: the first lookup of a missing world creates it with all its
    // levels. A stored world that has fewer levels is not extended.
    for (int index = 0; index < kLevelsPerWorld; ++index) GetLevelInfo(name, GetLevelName(index));
  }
}

void LevelProgressManager::ResetData() {
  // Clears every stored setting, not just the campaign's, so the tutorial counts as not yet
  // played.
  world().prefs().DeleteAll();
  world().prefs().Save();
  worlds.clear();
  Save();
  // Reading the empty list back lets AddMissingWorlds rebuild the starting worlds in memory.
  Load();
}

LevelInfo* LevelProgressManager::CurrentLevel() { return LevelAt(currentWorldIndex, currentLevelIndex); }

// The progress operations index the list itself; a stored world may hold fewer levels than ten.
LevelInfo* LevelProgressManager::LevelAt(int worldIndex, int levelIndex) {
  // Checks against the loaded list, not the table, since the two can differ in length.
  if (worldIndex < 0 || worldIndex >= static_cast<int>(worlds.size())) return nullptr;
  auto& levels = worlds[worldIndex].levels;
  if (levelIndex < 0 || levelIndex >= static_cast<int>(levels.size())) return nullptr;
  return &levels[levelIndex];
}

std::filesystem::path LevelProgressManager::FilePath() const { return SaveFile::PathIn(world().dataFolder(), kFileName); }

}  // namespace grombolt
