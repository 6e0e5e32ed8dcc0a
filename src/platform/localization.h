#pragma once

// What the game sees of localization: texts by key in the interface language, the device's
// language, the languages the game ships tables for, and switching between them by code.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EngineSystem.h"

namespace grombolt {

class World;

struct Language {
  std::string code;         // "de"
  std::string englishName;  // "German"
  std::string nativeName;   // "Deutsch"
};

// One string table a language, read from <folder>/<code>.json:
//   {"englishName": "German", "nativeName": "Deutsch", "texts": {"Desert": "Wüste", ...}}
// A broken table is reported and left out; a key missing from a table is reported (once) and
// answered from the default language's table, else with the key itself.
class Localization : public EngineSystem {
 public:
  static constexpr std::string_view kDefaultLanguage = "en";

  // `locale` is a POSIX locale name such as "de_DE.UTF-8"; it tells the device's language.
  Localization(const std::filesystem::path& folder, std::string_view locale);

  // The world's service, made on the first call from the content folder's strings/ and the
  // locale environment. It adds a system to the world: call it from a component's Created or
  // Start, not from inside a system's own step.
  static Localization& Install(World& world);
  // The world's service, or an empty one that knows no language when none was installed.
  static Localization& Of(const World& world);
  // The locale the environment names for messages: LC_ALL, else LC_MESSAGES, else LANG.
  static std::string EnvironmentLocale();

  // In the order of their codes.
  const std::vector<Language>& supportedLanguages() const { return languages_; }
  // The English name of the device's language; empty when the locale names none ("C", "POSIX").
  const std::string& deviceLanguage() const { return deviceLanguage_; }
  // The interface language; the default one until switched. Empty when no table could be read.
  const Language& currentLanguage() const;
  // False, after logging, for a code without a table.
  bool SetLanguage(std::string_view code);
  std::string Get(std::string_view key) const;

 private:
  struct Table {
    std::filesystem::path file;
    std::map<std::string, std::string, std::less<>> texts;
  };

  void ReadTables(const std::filesystem::path& folder);
  void ReadTable(const std::filesystem::path& file);
  std::size_t IndexOf(std::string_view code) const;  // languages_.size() when there is none
  const Table* TableOf(std::string_view code) const;
  void ReportMissing(const Table& table, std::string_view key) const;

  std::vector<Language> languages_;
  std::vector<Table> tables_;  // parallel to languages_
  std::size_t current_ = 0;
  std::string deviceLanguage_;
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace grombolt
