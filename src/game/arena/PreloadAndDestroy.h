#pragma once

#include "platform/engine.h"

namespace grombolt {

// An object a scene shows once as it loads, so that what it uses is ready before it is needed;
// it removes itself shortly after.
class PreloadAndDestroy : public Component {
 public:
  static constexpr float kLifetime = 2;

  void Start() override;
};

}  // namespace grombolt
