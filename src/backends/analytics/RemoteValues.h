#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/analytics.h"

namespace grombolt {

class RemoteValuesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The remote configuration as the game reads it: registered defaults, the values of the last fetch
// waiting to be activated, and the active ones. Values read as another type convert as a remote
// configuration's text values do ("12.5" reads as 12.5, "true" and "1" as true).
class RemoteValues {
 public:
  using Values = std::map<std::string, RemoteDefault, std::less<>>;

  // The values a configuration file holds: one object of keys to booleans, numbers or strings,
  //   {"interstitial_delay": 30, "test_segment": "b"}
  // A missing file holds none. Throws RemoteValuesError, naming the file and key, for a broken one.
  static Values Read(const std::filesystem::path& file);
  // The same from text, as a server answered it; `source` names where it came from in errors.
  static Values Parse(const std::string& text, const std::string& source);

  void SetDefaults(const Values& defaults) { defaults_ = defaults; }
  void Fetched(Values values) { fetched_ = std::move(values); }
  void Activate() { active_ = fetched_; }

  double GetDouble(std::string_view key) const;
  bool GetBool(std::string_view key) const;
  std::string GetString(std::string_view key) const;

 private:
  const RemoteDefault* Find(std::string_view key) const;

  Values defaults_;
  Values fetched_;
  Values active_;
};

}  // namespace grombolt
