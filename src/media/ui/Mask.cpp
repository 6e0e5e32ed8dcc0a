/*
 * Registers the mask's single setting, whether its own graphic shows.
 */
#include "media/ui/Mask.h"

#include "engine/ComponentKind.h"

namespace grombolt {

void Mask::Describe(ComponentKind& kind) { kind.Field("showMaskGraphic", &Mask::showMaskGraphic); }

}  // namespace grombolt
