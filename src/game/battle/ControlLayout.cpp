/*
 * Settles which touch controls are active once, on creation. Created reads the settings, LayoutFor
 * turns the stored type into a layout object, and the loop switches all four before Mirror
 * rewrites the chosen one. With no OthersManager instance, default settings decide.
 */
#include "game/battle/ControlLayout.h"

#include "game/campaign/OthersManager.h"
#include "platform/schema.h"
#include "platform/ui.h"

namespace grombolt {

void ControlLayout::Describe(ComponentKind& kind) {
  kind.Field("padTap", &ControlLayout::padTap)
      .Field("twoPadsNeedShoot", &ControlLayout::twoPadsNeedShoot)
      .Field("twoPadsAutoShoot", &ControlLayout::twoPadsAutoShoot)
      .Field("padShootAutoAim", &ControlLayout::padShootAutoAim);
}

Object* ControlLayout::LayoutFor(const std::string& typeControl) const {
  if (typeControl == "PadTap") return padTap.get();
  if (typeControl == "2PadsNeedShoot") return twoPadsNeedShoot.get();
  if (typeControl == "2PadsAutoShoot") return twoPadsAutoShoot.get();
  return padShootAutoAim.get();
}

void ControlLayout::Created() {
  OthersInfo settings = OthersManager::instance ? OthersManager::instance->info : OthersInfo();
  // A desktop player has the keys, the mouse and a controller instead.
  Object* chosen = OthersManager::IsTouchControl() ? LayoutFor(settings.typeControl) : nullptr;
  for (const Ref<Object>& layout : {padTap, twoPadsNeedShoot, twoPadsAutoShoot, padShootAutoAim}) {
    if (layout) layout->SetActive(layout.get() == chosen);
  }
  if (chosen && settings.useControlLeftHand) Mirror(chosen->transform());
}

void ControlLayout::Mirror(Transform& layout) {
  for (Transform* child : layout.children()) {
    auto* rect = child->object().GetComponent<RectTransform>();
    // A child without a RectTransform is passed over together with everything below it.
    if (!rect) continue;
    // The anchors trade places as they flip, so the minimum stays below the maximum: 0.1 to 0.3
    // becomes 0.7 to 0.9. The old minimum is saved because the next line overwrites it.
    float left = rect->anchorMin.x;
    rect->anchorMin.x = 1 - rect->anchorMax.x;
    rect->anchorMax.x = 1 - left;
    rect->pivot.x = 1 - rect->pivot.x;
    rect->anchoredPosition.x = -rect->anchoredPosition.x;
    Mirror(*child);
  }
}

}  // namespace grombolt
