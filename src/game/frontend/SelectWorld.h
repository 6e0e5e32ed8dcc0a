#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace grombolt {

// The world selection screen: one world at a time, its level grid (or what it takes to open it)
// over its own view; the camera glides between the worlds' views as the player pages.
class SelectWorld : public Component {
 public:
  static constexpr int kWorldCount = 7;
  static constexpr float kWorldSpacing = 125;
  static constexpr float kTimeToMove = 0.5f;

  static void Describe(ComponentKind& kind);

  SelectWorld();

  std::vector<Ref<Object>> panelsWorlds;
  std::vector<Ref<Text>> collectedCoinsTexts;
  std::vector<Ref<Object>> panelsOpenLevels;
  // An entry may be empty: that locked world shows nothing over its view.
  std::vector<Ref<Object>> panelsLockedLevels;
  Ref<Camera> camera;
  // Where the camera stands for each world, in world order.
  std::vector<Vector3> cameraPositions;

  void Start() override;

  void ClickPrevWorld();
  void ClickNextWorld();
  void ClickBack();
  // `number` is 1-based; a closed level does nothing at all.
  void OpenLevel(int number);

  void GoToWorld(int newIndex, bool needAnimation);
  void HideAllPanelsLevels();
  void ShowNeedPanelLevels();

 private:
  Routine MoveCameraTo(Vector3 pos);
  void ShowCollectedStars() const;
  int LastWorldIndex() const;
  void PlayButtonSound() const;
};

}  // namespace grombolt
