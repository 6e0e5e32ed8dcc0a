/*
 * Names Click and ClickFrom in the component schema and holds `whereIt`, one string shared by all
 * instances.
 */
#include "game/services/UIAnalyticEvents.h"

#include "platform/schema.h"

namespace grombolt {

std::string UIAnalyticEvents::whereIt;

void UIAnalyticEvents::Describe(ComponentKind& kind) {
  kind.Method("Click", &UIAnalyticEvents::Click).Method("ClickFrom", &UIAnalyticEvents::ClickFrom);
}

}  // namespace grombolt
