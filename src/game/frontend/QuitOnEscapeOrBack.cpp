#include "game/frontend/QuitOnEscapeOrBack.h"

#include "platform/input.h"

namespace grombolt {

void QuitOnEscapeOrBack::Frame() {
  if (Input::Of(world()).GetKeyDown(Key::Escape)) world().RequestQuit();
}

}  // namespace grombolt
