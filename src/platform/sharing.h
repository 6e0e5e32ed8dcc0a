#pragma once

// What the game sees of sharing: the system's share sheet, and the clipboard it hands text on.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/EngineSystem.h"

namespace grombolt {

class World;

// The text that copy and paste hand between applications.
class Clipboard : public EngineSystem {
 public:
  virtual void SetText(const std::string& text) = 0;
  virtual std::string GetText() const = 0;

  // The world's clipboard: the desktop's (kept in the process while there is no window) unless
  // another was added to the world first. Adds a system: call it from a component, not a system.
  static Clipboard& Of(World& world);
};

// One thing to share: a subject line and, when there is one, a file attached.
struct ShareRequest {
  std::string type;  // "image/*"
  std::string subject;
  std::optional<std::filesystem::path> stream;
};

// Hands a share to another application. Nothing tells the game how it went.
class ShareSheet : public EngineSystem {
 public:
  virtual void Send(const ShareRequest& request) = 0;

  // The world's share sheet, as Clipboard::Of. The desktop one puts the subject on the clipboard
  // and logs where the attached file is.
  static ShareSheet& Of(World& world);
};

}  // namespace grombolt
