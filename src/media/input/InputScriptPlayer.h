#pragma once

#include <cstddef>

#include "engine/EngineSystem.h"
#include "media/input/InputScript.h"

namespace grombolt {

class World;

// Replays an input script in real (unscaled) time: every step whose time has come is handed to the input
// (or, for a press, to the event system) at the start of the frame. Add it before the input.
class InputScriptPlayer : public EngineSystem {
 public:
  InputScriptPlayer(World& world, InputScript script) : world_(world), script_(std::move(script)) {}

  void BeginFrame() override;
  bool finished() const { return next_ >= script_.steps.size(); }

 private:
  World& world_;
  InputScript script_;
  std::size_t next_ = 0;
};

}  // namespace grombolt
