#pragma once

#include "platform/sharing.h"

namespace grombolt {

class World;

// A desktop has no share sheet: the subject goes on the clipboard, to be pasted wherever the
// player shares, and the log tells where the attached file is.
class DesktopShareSheet : public ShareSheet {
 public:
  explicit DesktopShareSheet(Clipboard& clipboard) : clipboard_(clipboard) {}

  void Send(const ShareRequest& request) override;

 private:
  Clipboard& clipboard_;
};

}  // namespace grombolt
