#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

namespace grombolt {

// How an on-screen control takes pointer events: through entries it adds to the event trigger on
// its own object. An entry holds the control weakly, so a control removed at run time (a tutorial
// drops its tap reporter) leaves an entry that does nothing.
class ControlEvents {
 public:
  template <class Control>
  using Handler = void (Control::*)(const PointerEventData&);

  // Nothing when the object has no event trigger.
  template <class Control>
  static void Add(Control& control, PointerEventType type, Handler<Control> handler) {
    auto* trigger = control.template GetComponent<EventTrigger>();
    if (!trigger) return;
    trigger->AddEntry(type, [target = Ref<Control>(&control), handler](const PointerEventData& data) {
      if (Control* alive = target.get()) (alive->*handler)(data);
    });
  }
};

}  // namespace grombolt
