/*
 * Scales the turn by frame time so the speed does not depend on frame rate: 90 degrees per second
 * over 0.02 s is 1.8 degrees.
 */
#include "demo/DemoSpinner.h"

#include "platform/schema.h"

namespace grombolt {

void DemoSpinner::Describe(ComponentKind& kind) { kind.Field("degreesPerSecond", &DemoSpinner::degreesPerSecond); }

void DemoSpinner::Frame() { transform().Rotate({0, degreesPerSecond * time().deltaTime(), 0}); }

}  // namespace grombolt
