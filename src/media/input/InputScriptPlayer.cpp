#include "media/input/InputScriptPlayer.h"

#include "engine/World.h"
#include "media/Media.h"
#include "media/input/Input.h"
#include "media/ui/EventSystem.h"

namespace grombolt {

void InputScriptPlayer::BeginFrame() {
  // Real time, so that a script can drive the menus of a paused game. A little slack so a step written at a frame's exact time is not pushed to the next frame.
  double now = world_.time().unscaledTimeAsDouble() + 1e-6;
  while (next_ < script_.steps.size() && script_.steps[next_].time <= now) {
    const InputScript::Step& step = script_.steps[next_++];
    if (!step.screenshotFile.empty()) {
      Media::RequestScreenshot(world_, step.screenshotFile);
    } else if (step.pressPath.empty()) {
      Input::Of(world_).Queue(step.event);
    } else if (auto* events = world_.FindSystem<EventSystem>()) {
      events->Press(step.pressPath);
    }
  }
}

}  // namespace grombolt
