/*
 * Pages through the campaign's worlds and starts a level of the one on view. The chosen world is
 * kept in LevelProgressManager::currentWorldIndex, which the start, the paging buttons and the
 * level buttons share. GoToWorld clamps and stores it and hides the panels, then either places the
 * camera at once or starts a glide. On both ways the world's panels come up only after the camera
 * has reached its place.
 */
#include "game/frontend/SelectWorld.h"

#include <algorithm>

#include "game/campaign/LevelProgressManager.h"
#include "game/frontend/LoadingScreenManager.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/SoundManager.h"
#include "game/services/AnalyticsManager.h"
#include "platform/schema.h"

namespace grombolt {

namespace {

constexpr float kCameraX = 33;
constexpr float kCameraY = 62;

// An index past the end of the list or an empty entry is skipped, so a panel list may be shorter
// than the number of worlds.
void SetShown(const std::vector<Ref<Object>>& panels, std::size_t index, bool shown) {
  if (index < panels.size() && panels[index]) panels[index]->SetActive(shown);
}

}  // namespace

void SelectWorld::Describe(ComponentKind& kind) {
  kind.Field("panelsWorlds", &SelectWorld::panelsWorlds)
      .Field("collectedCoinsTexts", &SelectWorld::collectedCoinsTexts)
      .Field("panelsOpenLevels", &SelectWorld::panelsOpenLevels)
      .Field("panelsLockedLevels", &SelectWorld::panelsLockedLevels)
      .Field("camera", &SelectWorld::camera)
      .Method("ClickPrevWorld", &SelectWorld::ClickPrevWorld)
      .Method("ClickNextWorld", &SelectWorld::ClickNextWorld)
      .Method("ClickBack", &SelectWorld::ClickBack)
      .Method("OpenLevel", &SelectWorld::OpenLevel);
}

SelectWorld::SelectWorld() {
  // The views stand in a row along z: world 0 at 0, world 1 at 125, world 6 at 750.
  for (int i = 0; i < kWorldCount; ++i) cameraPositions.push_back({kCameraX, kCameraY, kWorldSpacing * static_cast<float>(i)});
}

void SelectWorld::Start() {
  if (!LevelProgressManager::instance) return;
  GoToWorld(LevelProgressManager::instance->currentWorldIndex, false);
  ShowCollectedStars();
}

// Needs a LevelProgressManager, which it reads without a check; Start returns before this call
// when there is none.
void SelectWorld::ShowCollectedStars() const {
  const std::string total = std::to_string(LevelProgressManager::instance->GetAllCollectedStars());
  for (const Ref<Text>& label : collectedCoinsTexts) {
    if (label) label->text = total;
  }
}

void SelectWorld::GoToWorld(int newIndex, bool needAnimation) {
  LevelProgressManager* progress = LevelProgressManager::instance.get();
  if (!progress) return;
  // The stored index comes from the settings store, which anything may have written: a world
  // outside the table would have no camera place and no name.
  progress->currentWorldIndex = std::clamp(newIndex, 0, LastWorldIndex());
  // Done before the branch, so that no panel of the world being left hangs over the view during a
  // glide.
  HideAllPanelsLevels();
  const Vector3 target = cameraPositions[static_cast<std::size_t>(progress->currentWorldIndex)];
  if (needAnimation) {
    StartRoutine(MoveCameraTo(target));
    return;
  }
  if (camera) camera->transform().SetPosition(target);
  ShowNeedPanelLevels();
}

void SelectWorld::HideAllPanelsLevels() {
  for (const auto* panels : {&panelsWorlds, &panelsOpenLevels, &panelsLockedLevels}) {
    for (std::size_t i = 0; i < panels->size(); ++i) SetShown(*panels, i, false);
  }
}

void SelectWorld::ShowNeedPanelLevels() {
  LevelProgressManager* progress = LevelProgressManager::instance.get();
  if (!progress) return;
  const auto current = static_cast<std::size_t>(progress->currentWorldIndex);
  SetShown(panelsWorlds, current, true);
  const bool open = progress->IsOpenWorld(progress->GetWorldName(progress->currentWorldIndex));
  SetShown(open ? panelsOpenLevels : panelsLockedLevels, current, true);
}

// Each frame covers the fraction `t` of the way still left, so the glide slows as it arrives; the
// frame in which `t` reaches 1 puts the camera on the spot itself.
Routine SelectWorld::MoveCameraTo(Vector3 pos) {
  float t = 0;
  const float timeToMove = kTimeToMove;
  while (t < 1) {
    // With frames of 0.1 s, `t` grows by 0.2 each time: the first frame covers 20% of the way, the
    // second 40% of the remaining 80%, which leaves 48%.
    t += time().deltaTime() / timeToMove;
    if (camera) camera->transform().SetPosition(t >= 1 ? pos : Vector3::Lerp(camera->transform().position(), pos, t));
    co_await NextFrame();
  }
  ShowNeedPanelLevels();
}

int SelectWorld::LastWorldIndex() const {
  const int worlds = LevelProgressManager::instance ? static_cast<int>(LevelProgressManager::instance->worldsNames.size()) : 0;
  // The shorter table sets the limit: 5 names and 7 camera places give 4. With no names the outer
  // max turns -1 into 0, because std::clamp in GoToWorld needs an upper bound that is not below
  // its lower one.
  return std::max(0, std::min(worlds, static_cast<int>(cameraPositions.size())) - 1);
}

void SelectWorld::ClickPrevWorld() {
  AnalyticsManager::ReportButton("selectWorld_prev");
  if (LevelProgressManager::instance) GoToWorld(std::max(0, LevelProgressManager::instance->currentWorldIndex - 1), true);
  PlayButtonSound();
}

void SelectWorld::ClickNextWorld() {
  AnalyticsManager::ReportButton("selectWorld_next");
  if (LevelProgressManager::instance) {
    GoToWorld(std::min(LevelProgressManager::instance->currentWorldIndex + 1, LastWorldIndex()), true);
  }
  PlayButtonSound();
}

void SelectWorld::ClickBack() {
  AnalyticsManager::ReportButton("selectWorld_back");
  MainMenu::currentPanel = MainMenu::Panels::MainMenu;
  LoadingScreenManager::LoadScene(world(), "MainMenu", Color::black());
  PlayButtonSound();
}

void SelectWorld::OpenLevel(int number) {
  LevelProgressManager* progress = LevelProgressManager::instance.get();
  if (!progress) return;
  // Buttons count from 1 and the campaign from 0, so button 5 asks for index 4.
  const int index = number - 1;
  if (!progress->IsOpenLevel(progress->GetWorldName(progress->currentWorldIndex), LevelProgressManager::GetLevelName(index))) {
    return;
  }
  if (AnalyticsManager* analytics = AnalyticsManager::instance()) {
    analytics->OnStartLevel(AnalyticsManager::LevelId(progress->currentWorldIndex, index));
  }
  // Stored only after the lock check, so a closed level leaves the index as it was, and before
  // PlayCurrentLevel, which is not told the level in its call.
  progress->currentLevelIndex = index;
  progress->PlayCurrentLevel();
  PlayButtonSound();
}

void SelectWorld::PlayButtonSound() const {
  if (SoundManager::instance) SoundManager::instance->PlayButton();
}

}  // namespace grombolt
