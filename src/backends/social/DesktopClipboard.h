#pragma once

#include <string>

#include "platform/sharing.h"

namespace grombolt {

// The desktop's clipboard while the game has a window; without one (headless) the text stays in
// the process, so that what was copied can still be read back.
class DesktopClipboard : public Clipboard {
 public:
  void SetText(const std::string& text) override;
  std::string GetText() const override;

 private:
  std::string text_;
};

}  // namespace grombolt
