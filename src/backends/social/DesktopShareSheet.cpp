/*
 * Turns a share request into text on the clipboard and a log line, which also names the picture's
 * path when one is attached.
 */
#include "backends/social/DesktopShareSheet.h"

#include <memory>

#include "engine/Log.h"
#include "engine/World.h"

namespace grombolt {

ShareSheet& ShareSheet::Of(World& world) {
  if (ShareSheet* sheet = world.FindSystem<ShareSheet>()) return *sheet;
  // Fetched first because the sheet keeps a reference to it.
  Clipboard& clipboard = Clipboard::Of(world);
  return world.AddSystem(std::make_unique<DesktopShareSheet>(clipboard));
}

void DesktopShareSheet::Send(const ShareRequest& request) {
  clipboard_.SetText(request.subject);
  std::string line = "Share: \"" + request.subject + "\" is on the clipboard";
  if (request.stream) line += "; the picture is " + request.stream->string();
  Log::Info(line);
}

}  // namespace grombolt
