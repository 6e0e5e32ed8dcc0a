/*
 * Keeps the game's calls in public fields and lets the test play the part of the network. The test
 * runs `dependencyCheck`, puts values into `fetched` and a status into `info`, then calls `fetch`.
 * Nothing fetched is readable until the game calls Activate, which copies `fetched` to `active`.
 * The getters look there first and in `defaults` second.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics.h"

namespace grombolt {

// The analytics service as a test drives it: it keeps what the game sent and answers the
// dependency check and the fetch when the test says so.
class FakeAnalytics : public Analytics {
 public:
  struct Event {
    std::string name;
    std::vector<AnalyticsParameter> parameters;

    // The parameter's value as text (numbers in the shortest form); "(none)" when it is missing.
    std::string Text(const std::string& parameter) const {
      for (const AnalyticsParameter& p : parameters) {
        if (p.name != parameter) continue;
        if (const auto* text = std::get_if<std::string>(&p.value)) return *text;
        // std::to_string writes six decimals, so 2.5 becomes "2.500000" and is cut to "2.5". 10
        // becomes "10.000000", then "10.", and loses its point below; the point keeps the zero of
        // the 10 from being trimmed.
        std::string number = std::to_string(std::get<double>(p.value));
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.') number.pop_back();
        return number;
      }
      return "(none)";
    }
  };

  // Only stores the callback; a second call replaces the first one.
  void CheckAndFixDependencies(DependenciesChecked done) override { dependencyCheck = std::move(done); }
  void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override {
    // The name and the span only refer to the caller's memory, so both are copied to outlast the
    // call.
    events.push_back({std::string(name), {parameters.begin(), parameters.end()}});
  }
  void SetUserProperty(std::string_view name, std::string_view value) override {
    properties.emplace_back(std::string(name), std::string(value));
  }
  void SetDefaults(const std::map<std::string, RemoteDefault>& values) override { defaults = values; }
  void Fetch(std::chrono::seconds cacheExpiration, FetchDone done) override {
    fetchExpirations.push_back(cacheExpiration);
    fetch = std::move(done);
  }
  // Replaces the active values as a whole: a key that is no longer in `fetched` falls back to its
  // default.
  void Activate() override { active = fetched; }
  FetchInfo lastFetchInfo() const override { return info; }
  double GetDouble(std::string_view key) const override {
    const RemoteDefault* value = Find(key);
    // A value of another type reads as 0. Nothing is converted here, unlike in the desktop
    // service.
    return value && std::holds_alternative<double>(*value) ? std::get<double>(*value) : 0;
  }
  bool GetBool(std::string_view key) const override {
    const RemoteDefault* value = Find(key);
    return value && std::holds_alternative<bool>(*value) && std::get<bool>(*value);
  }
  std::string GetString(std::string_view key) const override {
    const RemoteDefault* value = Find(key);
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : "";
  }

  // The events of this name, in the order sent.
  std::vector<Event> Named(const std::string& name) const {
    std::vector<Event> found;
    for (const Event& event : events) {
      if (event.name == name) found.push_back(event);
    }
    return found;
  }
  std::vector<std::string> PropertyValues(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& [property, value] : properties) {
      if (property == name) values.push_back(value);
    }
    return values;
  }

  DependenciesChecked dependencyCheck;
  FetchDone fetch;
  std::vector<std::chrono::seconds> fetchExpirations;
  std::vector<Event> events;
  std::vector<std::pair<std::string, std::string>> properties;
  std::map<std::string, RemoteDefault> defaults;
  std::map<std::string, RemoteDefault> fetched;
  std::map<std::string, RemoteDefault> active;
  FetchInfo info;

 private:
  // An active value hides the default even when its type does not suit the getter. The pointer
  // leads into one of the maps and holds until that map is replaced.
  const RemoteDefault* Find(std::string_view key) const {
    for (const auto* values : {&active, &defaults}) {
      if (auto found = values->find(std::string(key)); found != values->end()) return &found->second;
    }
    return nullptr;
  }
};

}  // namespace grombolt
