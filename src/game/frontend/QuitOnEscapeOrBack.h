#pragma once

#include <cstdint>

#include "platform/engine.h"

namespace grombolt {

// Ends the game when Escape (the phone's back key) goes down while its screen is up.
class QuitOnEscapeOrBack : public Component {
 public:
  void BecameActive() override;
  void Frame() override;

 private:
  // The frame its screen came back in: an Escape then was a back button's, which brought it.
  std::uint64_t shownInFrame_ = 0;
};

}  // namespace grombolt
