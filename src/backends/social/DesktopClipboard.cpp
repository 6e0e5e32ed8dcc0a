/*
 * Shares text through SDL's clipboard while its video subsystem is up, and keeps the last text set
 * in the process for when it is not.
 */
#include "backends/social/DesktopClipboard.h"

#include <SDL.h>

#include <memory>

#include "engine/Log.h"
#include "engine/World.h"

namespace grombolt {

namespace {

bool HasWindowSystem() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

Clipboard& Clipboard::Of(World& world) {
  if (Clipboard* clipboard = world.FindSystem<Clipboard>()) return *clipboard;
  return world.AddSystem(std::make_unique<DesktopClipboard>());
}

void DesktopClipboard::SetText(const std::string& text) {
  text_ = text;
  if (HasWindowSystem() && SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Warning(std::string("clipboard: the text could not be put on it: ") + SDL_GetError());
  }
}

std::string DesktopClipboard::GetText() const {
  // A clipboard holding no text also falls back to the text last set here.
  if (!HasWindowSystem() || !SDL_HasClipboardText()) return text_;
  char* text = SDL_GetClipboardText();
  std::string copy = text ? text : "";
  // SDL allocated this text, so SDL's own free must release it.
  SDL_free(text);
  return copy;
}

}  // namespace grombolt
