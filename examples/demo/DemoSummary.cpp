/*
 * Runs as one coroutine begun in Start: it waits, raises the stored run count, reports on the
 * spinner and spawner, and asks the world to quit.
 */
#include "demo/DemoSummary.h"

#include <cstdio>

#include "platform/schema.h"

namespace grombolt {

void DemoSummary::Describe(ComponentKind& kind) {
  kind.Field("seconds", &DemoSummary::seconds).Field("spinner", &DemoSummary::spinner).Field("spawner", &DemoSummary::spawner);
}

void DemoSummary::Start() { StartRoutine(RunThenReport()); }

Routine DemoSummary::RunThenReport() {
  co_await Seconds(seconds);
  int runs = world().prefs().GetInt("demoRuns") + 1;
  world().prefs().SetInt("demoRuns", runs);
  // Saved before the quit request, so the new count is written while the run is still going.
  world().prefs().Save();
  Report(runs);
  world().RequestQuit();
}

// A missing spawner or spinner is reported as 0, so the summary works without them. The line goes
// to both the log and standard output, cut to fit the buffer if too long.
void DemoSummary::Report(int runs) const {
  const Time& clock = time();
  char line[256];
  std::snprintf(line, sizeof line,
                "Demo finished: %.2f s of game time, %llu frames, %llu physics steps, %d copies spawned, "
                "%zu objects alive, spinner heading %.0f degrees, run number %d",
                clock.time(), static_cast<unsigned long long>(clock.frameCount()),
                static_cast<unsigned long long>(clock.physicsStepCount()), spawner ? spawner->spawned : 0,
                world().objectCount(), spinner ? spinner->transform().yaw() : 0.0f, runs);
  Log::Info(line);
  std::printf("%s\n", line);
}

}  // namespace grombolt
