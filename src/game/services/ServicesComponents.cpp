/*
 * Enters the service components into the registry, each under its class name as a string.
 * OfflineManager, OrvalleUtils and StoredMoment have no entry because they are plain classes, not
 * components. A new component class of these services needs its own line here.
 */
#include "game/services/ServicesComponents.h"

#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/GiftManager.h"
#include "game/services/LeaderboardManager.h"
#include "game/services/LeaderboardUnit.h"
#include "game/services/LeaderboardUpdater.h"
#include "game/services/PNManager.h"
#include "game/services/Share.h"
#include "game/services/ToastOverlay.h"
#include "game/services/UIAnalyticEvents.h"
#include "platform/engine.h"
#include "platform/schema.h"

namespace grombolt {

void RegisterServicesComponents(ComponentRegistry& registry) {
  // The names are separate literals, so renaming a class leaves its registered name as it was.
  registry.Register<AdsManager>("AdsManager");
  registry.Register<AnalyticsManager>("AnalyticsManager");
  registry.Register<UIAnalyticEvents>("UIAnalyticEvents");
  registry.Register<GiftManager>("GiftManager");
  registry.Register<LeaderboardManager>("LeaderboardManager");
  registry.Register<LeaderboardUnit>("LeaderboardUnit");
  registry.Register<LeaderboardUpdater>("LeaderboardUpdater");
  registry.Register<PNManager>("PNManager");
  registry.Register<Share>("Share");
  registry.Register<ToastOverlay>("ToastOverlay");
}

}  // namespace grombolt
