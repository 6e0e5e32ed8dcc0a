#pragma once

#include "platform/engine.h"

namespace grombolt {

// Ends the game when Escape (the phone's back key) goes down.
class QuitOnEscapeOrBack : public Component {
 public:
  void Frame() override;
};

}  // namespace grombolt
