/*
 * Defines the constructor of the settings record, which leaves every field at its in-class
 * default.
 */
#include "game/campaign/OthersInfo.h"

namespace grombolt {

OthersInfo::OthersInfo(int unused) { (void)unused; }

}  // namespace grombolt
