/*
 * Asks the world to quit on an Escape press, except in the frame in which the component became
 * active.
 */
#include "game/frontend/QuitOnEscapeOrBack.h"

#include "platform/input.h"

namespace grombolt {

void QuitOnEscapeOrBack::BecameActive() { shownInFrame_ = time().frameCount(); }

void QuitOnEscapeOrBack::Frame() {
  if (time().frameCount() == shownInFrame_) return;
  if (Input::Of(world()).GetKeyDown(Key::Escape)) world().RequestQuit();
}

}  // namespace grombolt
