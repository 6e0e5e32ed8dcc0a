/*
 * Changes screens through a short-lived loader scene. The static LoadScenes stores the request and
 * adds that scene; the component's Start then runs LoadAsync, which covers the screen, swaps the
 * scenes behind the cover and uncovers it. The order matters: old scenes go only once the overlay
 * is up, and the loader's own scene is unloaded last, which is also what lets the next request in.
 */
#include "game/frontend/LoadingScreenManager.h"

#include <algorithm>
#include <vector>

#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/schema.h"

namespace grombolt {

// These statics carry a request over to the loader object, which does not exist yet when
// LoadScenes is called; they must be set before the loader scene is added.
std::string LoadingScreenManager::sceneToLoad1;
std::string LoadingScreenManager::sceneToLoad2;
Color LoadingScreenManager::colorFade = Color::white();

void LoadingScreenManager::Describe(ComponentKind& kind) {
  kind.Field("fadeOverlay", &LoadingScreenManager::fadeOverlay)
      .Field("waitOnLoadEnd", &LoadingScreenManager::waitOnLoadEnd)
      .Field("progressBar", &LoadingScreenManager::progressBar)
      .Field("fadeDuration", &LoadingScreenManager::fadeDuration)
      .Field("loadThreadPriority", &LoadingScreenManager::loadThreadPriority);
}

void LoadingScreenManager::LoadScene(World& world, const std::string& loadScene, Color color) {
  LoadScenes(world, loadScene, "", color);
}

void LoadingScreenManager::LoadScenes(World& world, const std::string& loadScene1, const std::string& loadScene2,
                                      Color color) {
  // Two loaders at once unload each other's scenes and can leave the overlay up for good; a
  // request made while the screen is already changing (a button pressed twice) is dropped.
  if (world.scenes().Find(loadingScene)) {
    Log::Info("The screen is already changing; \"" + loadScene1 + "\" is not opened");
    return;
  }
  colorFade = color;
  // High priority is for bringing in the loader scene itself; StartOperation switches to
  // loadThreadPriority for the target.
  world.scenes().SetBackgroundLoadingPriority(LoadPriority::High);
  sceneToLoad1 = loadScene1;
  sceneToLoad2 = loadScene2;
  world.scenes().LoadScene(loadingScene, LoadSceneMode::Additive);
}

void LoadingScreenManager::Start() {
  SetOverlayAlpha(0);
  if (fadeOverlay) fadeOverlay->color = Color{colorFade.r, colorFade.g, colorFade.b, 0};
  StartRoutine(LoadAsync(sceneToLoad1));
}

// The name is taken by value so that the routine owns its copy across all the waits.
Routine LoadingScreenManager::LoadAsync(std::string loadScene) {
  co_await NextFrame();
  FadeOut();
  // Fade runs as a separate routine, so this wait of the same length is what keeps the scenes in
  // place until the overlay covers them.
  co_await RealSeconds(fadeDuration);
  // Has to come before the target is requested, because it unloads whatever is loaded apart from
  // the loader scene.
  RemoveUnusedScenes();
  StartOperation(loadScene);
  while (true) {
    if (!Approximately(operation->progress(), lastProgress)) ShowProgress(operation->progress());
    // Tested after the progress is shown, so the bar gets its final value before the loop ends.
    if (operation->isDone()) break;
    co_await NextFrame();
  }
  DisableOwnCamera();
  world().scenes().SetActiveScene(loadScene);
  co_await RealSeconds(waitOnLoadEnd);
  FadeIn();
  co_await RealSeconds(fadeDuration);
  world().scenes().UnloadSceneAsync(loadingScene);
}

// The names refer to the picture, not the overlay: fading out raises the overlay's alpha to 1,
// fading in lowers it to 0.
void LoadingScreenManager::FadeOut() { StartRoutine(Fade(1)); }
void LoadingScreenManager::FadeIn() { StartRoutine(Fade(0)); }

// Counts the frame's real time, so the overlay moves whatever the game's time scale is.
Routine LoadingScreenManager::Fade(float targetAlpha) {
  if (!fadeOverlay) co_return;
  float from = fadeOverlay->color.a;
  for (float t = 0; t < 1;) {
    // With a duration of 0.25 and frames of 0.1 s, t goes 0.4, 0.8 and then 1, clamped from 1.2. A
    // duration of zero jumps straight to 1 and avoids the division.
    t = fadeDuration > 0 ? std::min(1.0f, t + world().time().unscaledDeltaTime() / fadeDuration) : 1.0f;
    SetOverlayAlpha(Lerp(from, targetAlpha, t));
    co_await NextFrame();
  }
}

void LoadingScreenManager::SetOverlayAlpha(float alpha) {
  if (fadeOverlay) fadeOverlay->color.a = alpha;
  if (progressBar) progressBar->color.a = alpha;
}

void LoadingScreenManager::ShowProgress(float progress) {
  lastProgress = progress;
  if (progressBar) progressBar->fillAmount = progress;
}

void LoadingScreenManager::RemoveUnusedScenes() {
  // Names are collected first, so the list of loaded scenes is not being walked while unloads are
  // requested.
  std::vector<std::string> unused;
  for (const SceneInstance* scene : world().scenes().loadedScenes()) {
    if (scene->name() != loadingScene) unused.push_back(scene->name());
  }
  for (const std::string& name : unused) world().scenes().UnloadSceneAsync(name);
}

void LoadingScreenManager::StartOperation(const std::string& loadScene) {
  world().scenes().SetBackgroundLoadingPriority(loadThreadPriority);
  operation = world().scenes().LoadSceneAsync(loadScene, LoadSceneMode::Additive);
  // The second scene is outside operation, so neither the progress bar nor the wait in LoadAsync
  // follows it.
  if (!sceneToLoad2.empty()) world().scenes().LoadScene(sceneToLoad2, LoadSceneMode::Additive);
}

// The loader's own camera showed the overlay while nothing else was there; the target's takes over.
void LoadingScreenManager::DisableOwnCamera() {
  Camera* camera = Camera::main(world());
  // The main camera may already be the target's; comparing scenes makes sure only the loader's own
  // is switched off.
  if (camera && camera->object().scene() == object().scene()) camera->SetEnabled(false);
}

}  // namespace grombolt
