#pragma once

// What the game sees of the analytics service and its remote configuration: events with string
// and number parameters, user properties, the check of the service's dependencies, and remote
// values with defaults, fetch, activation and the status of the last fetch.

#include <chrono>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/EngineSystem.h"

namespace grombolt {

class World;

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double> value;
};

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableOther };

// How a fetch task ended.
enum class FetchOutcome { Completed, Faulted, Canceled };

struct FetchInfo {
  enum class Status { Success, Pending, Failure };
  enum class FailureReason { None, Throttled, Error };

  Status status = Status::Pending;
  FailureReason reason = FailureReason::None;
  // While throttled, no fetch reaches the server before this moment.
  std::chrono::system_clock::time_point throttledEndTime;
};

// A remote value as the game registers its default.
using RemoteDefault = std::variant<bool, double, std::string>;

// Every completion is delivered on the world's main thread, in a frame after the call that asked for it.
class Analytics : public EngineSystem {
 public:
  using DependenciesChecked = std::function<void(DependencyStatus)>;
  using FetchDone = std::function<void(FetchOutcome)>;

  // The world's service: the one already there (a test's fake), else the desktop service on the
  // world's data folder. It adds a system to the world: call it from a component's Created or Start.
  static Analytics& Install(World& world);
  // The world's service, or null when none was installed.
  static Analytics* Of(const World& world);

  virtual void CheckAndFixDependencies(DependenciesChecked done) = 0;
  virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;

  // Defaults answer for the keys that no activated fetch has given a value.
  virtual void SetDefaults(const std::map<std::string, RemoteDefault>& defaults) = 0;
  // Fetched values are kept aside until Activate. A zero expiration always asks the server.
  virtual void Fetch(std::chrono::seconds cacheExpiration, FetchDone done) = 0;
  virtual void Activate() = 0;
  virtual FetchInfo lastFetchInfo() const = 0;
  // The active value of `key` read as the type asked for; the zero value of the type when the key
  // has neither a value nor a default, or when its value does not read as that type.
  virtual double GetDouble(std::string_view key) const = 0;
  virtual bool GetBool(std::string_view key) const = 0;
  virtual std::string GetString(std::string_view key) const = 0;
};

// "available", "unavailable disabled", ... for the log.
std::string_view DependencyStatusName(DependencyStatus status);

}  // namespace grombolt
