#pragma once

#include "media/ui/PointerEventData.h"

namespace grombolt {

enum class PointerEventType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

// Implemented by widget components that take pointer events. The event system sends each event to
// the first object, from the one hit upwards through its parents, that has an active handler
// saying it takes that type.
class PointerHandler {
 public:
  virtual bool TakesPointerEvent(PointerEventType type) const = 0;
  virtual void OnPointerEvent(PointerEventType type, const PointerEventData& data) = 0;

 protected:
  ~PointerHandler() = default;
};

}  // namespace grombolt
