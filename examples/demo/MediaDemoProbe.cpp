/*
 * Turns what happens in the media demo into log lines: Start reports the marker once, and the
 * click and pad handlers, registered by name in Describe, report each call they get.
 */
#include "demo/MediaDemoProbe.h"

#include <cstdio>
#include <string>

#include "engine/ComponentKind.h"
#include "engine/Log.h"
#include "media/render/Camera.h"

namespace grombolt {
namespace {

// Rounds to one decimal, so a press at (12.34, 5) reads "Pad pressed at (12.3, 5.0)".
void LogAt(const char* what, Vector2 p) {
  char line[128];
  std::snprintf(line, sizeof line, "%s at (%.1f, %.1f)", what, static_cast<double>(p.x), static_cast<double>(p.y));
  Log::Info(line);
}

}  // namespace

void MediaDemoProbe::Describe(ComponentKind& kind) {
  kind.Field("marker", &MediaDemoProbe::marker)
      .Method("ClickPlay", &MediaDemoProbe::ClickPlay)
      .Method("PadDown", &MediaDemoProbe::PadDown)
      .Method("PadDrag", &MediaDemoProbe::PadDrag)
      .Method("PadUp", &MediaDemoProbe::PadUp);
}

void MediaDemoProbe::Start() {
  Camera* camera = Camera::main(world());
  // Without a main camera or a marker there is no position to give, so nothing is logged.
  if (!camera || !marker) return;
  Vector3 screen = camera->WorldToScreenPoint(marker->transform().position());
  LogAt("Marker on screen", {screen.x, screen.y});
}

// Counts before logging, so the first click reads as 1.
void MediaDemoProbe::ClickPlay() {
  ++clicks;
  Log::Info("Play clicked, " + std::to_string(clicks) + " in all");
}

void MediaDemoProbe::PadDown(Vector2 position) { LogAt("Pad pressed", position); }
void MediaDemoProbe::PadDrag(Vector2 position) { LogAt("Pad dragged", position); }
void MediaDemoProbe::PadUp(Vector2 position) { LogAt("Pad released", position); }

}  // namespace grombolt
