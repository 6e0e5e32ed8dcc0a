#pragma once

#include <string>

namespace grombolt {

// How the player set up the game ("OtherInfo.gd").
class OthersInfo {
 public:
  // The argument is not used; the saved record has always been made this way.
  explicit OthersInfo(int unused = 0);

  bool isSound = true;
  bool isMusic = true;
  bool useControlLeftHand = false;
  std::string typeControl = "PadShootAutoAim";  // "PadTap", "2PadsNeedShoot", "2PadsAutoShoot" or this
  std::string quality = "Medium";               // "Low", "Medium" or "High"

  bool operator==(const OthersInfo&) const = default;
};

}  // namespace grombolt
