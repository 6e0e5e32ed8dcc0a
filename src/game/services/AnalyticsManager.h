#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/engine.h"

namespace grombolt {

// The game's one gateway to the analytics service and its remote configuration: it starts the
// service at launch, reports the game's events, keeps a few counters of its own in the stored
// settings and fetches the remote values that pace the interstitials. Events are sent only once the
// service has reported ready; those asked for earlier are dropped, never queued. The first one made
// lives for the whole run; later copies remove themselves.
class AnalyticsManager : public Component {
 public:
  using StringParameters = std::vector<std::pair<std::string, std::string>>;

  // The interstitial pacing the ad controller reads when it starts its ads; a successful fetch of
  // the remote configuration writes it again.
  struct AdDelays {
    double interstitial_delay = 45;
    double interstitial_rv_delay = 45;
  };
  static AdDelays adDelays;

  static void Describe(ComponentKind& kind);
  static AnalyticsManager* instance() { return instance_.get(); }

  // "0.3" for the fourth level of the first world: both indexes 0-based.
  static std::string LevelId(int worldIndex, int levelIndex);
  // The campaign's current level as LevelId gives it; the first level when there is no campaign.
  static std::string CampaignLevelId();
  // A button press for the screens, which report only while a controller exists.
  static void ReportButton(const std::string& name);

  // The remote value of `key`; the zero value when there is no controller or no such value.
  static double GetDoubleValue(const std::string& key);
  static bool GetBoolData(const std::string& key);
  static std::string GetStringData(const std::string& key);

  bool isInited = false;
  int bundleVersionCode = 0;
  float countAction = 0;
  double lastPlay = 0;
  int cointTotal = 0;
  int coinConsumed = 0;
  int rewardadsWatced = 0;
  int interadsWatched = 0;
  std::string bestlevel;
  float totalPlayTime = 0;
  double startTime = 0;
  int gameCount = 0;
  std::string currentScene;

  void Created() override;

  void OnButtonClick(const std::string& name);
  void OnStartLevel(const std::string& levelID);
  void OnEndLevel(const std::string& levelID, const std::string& result);
  void OnLevelWin(const std::string& levelID);
  void OnLevelLose(const std::string& levelID);
  void OnIngameAction(const std::string& levelID, const std::string& action);
  void OnIngameDie(const std::string& levelID);
  void OnPrepareLevel(const std::string& levelID);
  void OnPopupShow(const std::string& name);
  void OnPopupClose(const std::string& name);
  void OnBannerShow();
  void OnInterAdsShow(const std::string& scene, const std::string& button);
  void OnInterAdsSucess(const std::string& scene, const std::string& button);
  void OnInterAdsFail(const std::string& scene, const std::string& button);
  void OnRewardAdsClick(const std::string& scene, const std::string& button);
  void OnRewardAdsSuccess(const std::string& scene, const std::string& button);
  void OnRewardAdsFail(const std::string& scene, const std::string& button);
  void OnRewardAdsSkip();
  void OnAdsRetry();
  void OnResourceChange(const std::string& currencyType, const std::string& change_type, const std::string& changeValue,
                        const std::string& changeReson);
  void OnSplashToHome();

  void LogEvent(const std::string& eventName);
  // String parameters, sent in the order given.
  void LogEvent(const std::string& eventName, const StringParameters& parameters);
  void LogEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters);
  void SetUserProperty(const std::string& name, const std::string& value);

  void AddCoin(int ammount);
  void AddCoinConsume(int ammount);
  void SetBestLevel(const std::string& level);
  void UpdatePlayTime() {}

 private:
  void Init();
  void LoadCounters();
  void DependenciesChecked(DependencyStatus status);
  void ReportFirstOpen();
  void InitializeRemoteConfig();
  void FetchData();
  void FetchComplete(FetchOutcome outcome);
  void FetchSucceeded();
  void SendLevelEvent(const std::string& eventName, const std::string& levelID);
  void SendAdEvent(const std::string& eventName, const std::string& scene, const std::string& button);
  void CountWatched(int& counter, const char* key, const char* property);
  std::string LevelRetry(const std::string& levelID) const;
  // Seconds since the last level start, in the controller's single precision.
  double SecondsSinceLastPlay() const;
  double Now() const;
  Analytics* Service() const;

  static Ref<AnalyticsManager> instance_;
};

}  // namespace grombolt
