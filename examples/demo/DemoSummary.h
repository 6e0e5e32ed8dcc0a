#pragma once

#include "demo/DemoSpawner.h"
#include "demo/DemoSpinner.h"
#include "platform/engine.h"

namespace grombolt {

// Lets the demo run for `seconds` of game time, then prints what happened and ends the run.
// It also counts the runs in the stored settings, to show they persist.
class DemoSummary : public Component {
 public:
  static void Describe(ComponentKind& kind);
  void Start() override;

  float seconds = 3;
  Ref<DemoSpinner> spinner;
  Ref<DemoSpawner> spawner;

 private:
  Routine RunThenReport();
  void Report(int runs) const;
};

}  // namespace grombolt
