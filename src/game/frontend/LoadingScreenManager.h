#pragma once

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace grombolt {

// Every change of screen: puts the "Loading" scene on top, fades its overlay in, unloads every
// other scene, loads the target (and a second scene beside it, the in-battle menu of a battle),
// makes the target active, fades the overlay out and removes itself. A request only sets the
// statics and adds the "Loading" scene; its loader object does the rest. The waits count real
// time, so a request made from a paused battle goes through as well.
class LoadingScreenManager : public Component {
 public:
  static constexpr const char* loadingScene = "Loading";

  static std::string sceneToLoad1;
  static std::string sceneToLoad2;
  static Color colorFade;

  static void Describe(ComponentKind& kind);

  static void LoadScene(World& world, const std::string& loadScene, Color color);
  // `loadScene2` empty: only the first. Dropped while another change of screen runs.
  static void LoadScenes(World& world, const std::string& loadScene1, const std::string& loadScene2, Color color);

  Ref<Image> fadeOverlay;
  // Optional: fills with the target's load progress, as visible as the overlay is.
  Ref<Image> progressBar;
  float waitOnLoadEnd = 0.25f;
  float fadeDuration = 0.25f;
  LoadPriority loadThreadPriority = LoadPriority::Normal;
  float lastProgress = 0;
  std::shared_ptr<AsyncOperation> operation;

  void Start() override;

  void FadeIn();
  void FadeOut();
  void StartOperation(const std::string& loadScene);
  void RemoveUnusedScenes();

 private:
  Routine LoadAsync(std::string loadScene);
  Routine Fade(float targetAlpha);
  void SetOverlayAlpha(float alpha);
  void ShowProgress(float progress);
  void DisableOwnCamera();
};

}  // namespace grombolt
