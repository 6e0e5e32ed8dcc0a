#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace grombolt {

// Tells a tutorial, once, that the control it sits on was touched.
class TapCallback : public Component {
 public:
  using Reporter = std::function<void(const std::string&)>;

  static void Describe(ComponentKind& kind);

  Reporter Callback;
  std::string myName;

  void SetValues(Reporter callback, const std::string& name);
  void Start() override;
  void OnPointerDown(const PointerEventData& data);
};

}  // namespace grombolt
