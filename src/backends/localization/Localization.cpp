/*
 * Loads string tables from a folder, one JSON file a language, and looks texts up in the current
 * one. ReadTable adds to languages_ and tables_ together, so one index, such as current_, serves
 * both. Get tries the current table, then the default language's, and at last returns the key
 * itself. Install puts an instance into a world and Of finds it there. Broken tables and missing
 * texts are logged rather than thrown to callers.
 */
#include "platform/localization.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "backends/localization/LocaleName.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace grombolt {
namespace {

// Thrown by the helpers below and caught in ReadTable, which puts the file's name in front; the
// messages therefore leave it out.
class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

nlohmann::json ParseFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw TableError("cannot be opened");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The parser's own exception must become a TableError, the one type ReadTable catches, or one
  // broken file would end the loading of all.
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw TableError("byte " + std::to_string(e.byte) + ": not JSON (" + e.what() + ")");
  }
}

std::string StringField(const nlohmann::json& table, const char* field) {
  const auto found = table.find(field);
  // The type is tested before get_ref, which throws on a value that is not a string.
  if (found == table.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) {
    throw TableError(std::string("field \"") + field + "\": expected a non-empty string");
  }
  return found->get<std::string>();
}

std::map<std::string, std::string, std::less<>> Texts(const nlohmann::json& table) {
  const auto found = table.find("texts");
  if (found == table.end() || !found->is_object()) throw TableError("field \"texts\": expected an object of texts by key");
  std::map<std::string, std::string, std::less<>> texts;
  for (const auto& [key, text] : found->items()) {
    // One wrong entry turns down the whole table.
    if (!text.is_string()) throw TableError("field \"texts\", key \"" + key + "\": expected a string");
    texts.emplace(key, text.get<std::string>());
  }
  return texts;
}

}  // namespace

Localization::Localization(const std::filesystem::path& folder, std::string_view locale) {
  ReadTables(folder);
  const std::string code = LocaleName::LanguageCode(locale);
  const std::size_t shipped = IndexOf(code);
  // For the locale "de_DE.UTF-8", a loaded de.json supplies the name from its englishName; without
  // that table the fixed list gives "German". The locale decides only this name: the current
  // language stays the one ReadTables chose.
  deviceLanguage_ = shipped < languages_.size() ? languages_[shipped].englishName : LocaleName::EnglishName(code);
}

Localization& Localization::Install(World& world) {
  // A world that already has the system keeps it, with its chosen language, so calling this again
  // reads no files.
  if (auto* installed = world.FindSystem<Localization>()) return *installed;
  // A world without content (a test's) has no tables to read, and nothing to report about them.
  const std::filesystem::path folder = world.contentFolder().empty() ? std::filesystem::path() : world.contentFolder() / "strings";
  return world.AddSystem(std::make_unique<Localization>(folder, EnvironmentLocale()));
}

Localization& Localization::Of(const World& world) {
  if (auto* installed = world.FindSystem<Localization>()) return *installed;
  // Shared by the worlds without the system and built on first use. It has no tables, so its Get
  // returns keys and its SetLanguage fails.
  static Localization none({}, {});
  return none;
}

std::string Localization::EnvironmentLocale() {
  // The order is POSIX's: LC_ALL overrides LC_MESSAGES, which overrides LANG. A variable that is
  // set but empty is passed over.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return {};
}

void Localization::ReadTables(const std::filesystem::path& folder) {
  if (folder.empty()) return;
  std::error_code error;
  std::vector<std::filesystem::path> files;
  // With the error code, a folder that cannot be opened gives an empty range instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (error) Log::Error("Cannot list the string tables in " + folder.string() + ": " + error.message());
  // Directory order is unspecified; sorting gives each table the same index everywhere, which
  // matters when index 0 is the fallback below.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) ReadTable(file);
  current_ = IndexOf(kDefaultLanguage);
  // An index equal to the size means not found. Going back to 0 keeps current_ valid if at least
  // one table was loaded; with none, currentLanguage and Get test for emptiness before they index.
  if (current_ == languages_.size()) {
    Log::Error("No string table for the default language \"" + std::string(kDefaultLanguage) + "\" in " + folder.string());
    current_ = 0;
  }
}

void Localization::ReadTable(const std::filesystem::path& file) {
  try {
    const nlohmann::json table = ParseFile(file);
    if (!table.is_object()) throw TableError("expected an object with englishName, nativeName and texts");
    // The language code is the file name without its extension: "de.json" gives "de".
    Language language{file.stem().string(), StringField(table, "englishName"), StringField(table, "nativeName")};
    // Everything that can throw a TableError has run before the first push_back takes effect, so a
    // rejected file leaves both vectors the same length.
    tables_.push_back({file, Texts(table)});
    languages_.push_back(std::move(language));
  } catch (const TableError& e) {
    Log::Error(file.string() + ": " + e.what() + "; this language is left out");
  }
}

const Language& Localization::currentLanguage() const {
  static const Language none;
  // The method returns a reference, so the empty answer must be a static that outlives the call.
  return languages_.empty() ? none : languages_[current_];
}

bool Localization::SetLanguage(std::string_view code) {
  // The match is exact, so "DE" does not select de.json.
  if (const std::size_t index = IndexOf(code); index < languages_.size()) {
    current_ = index;
    return true;
  }
  Log::Error("No string table for the language \"" + std::string(code) + "\"; the language stays " +
             (languages_.empty() ? std::string("unset") : currentLanguage().code));
  return false;
}

std::string Localization::Get(std::string_view key) const {
  if (tables_.empty()) {
    ReportMissing({}, key);
    return std::string(key);
  }
  const Table& table = tables_[current_];
  if (auto found = table.texts.find(key); found != table.texts.end()) return found->second;
  // Reported even if the default language has the text: with German current and a key found only
  // in the default table, the gap is logged and the default's text returned.
  ReportMissing(table, key);
  const Table* fallback = TableOf(kDefaultLanguage);
  if (fallback) {
    if (auto found = fallback->texts.find(key); found != fallback->texts.end()) return found->second;
  }
  return std::string(key);
}

// Returns the number of languages when none matches, so callers compare the result with the size
// before using it.
std::size_t Localization::IndexOf(std::string_view code) const {
  const auto found = std::find_if(languages_.begin(), languages_.end(), [&](const Language& l) { return l.code == code; });
  return static_cast<std::size_t>(found - languages_.begin());
}

const Localization::Table* Localization::TableOf(std::string_view code) const {
  const std::size_t index = IndexOf(code);
  // An index found in languages_ is valid here because both vectors grow in step.
  return index < tables_.size() ? &tables_[index] : nullptr;
}

// Once per table and key: a text asked for every frame must not flood the log.
void Localization::ReportMissing(const Table& table, std::string_view key) const {
  const std::string where = table.file.empty() ? std::string("no string table is loaded") : table.file.string();
  // insert tells whether the entry is new, so the set is both test and record. The same key
  // missing from two tables makes two entries.
  if (!reported_.insert(where + '\n' + std::string(key)).second) return;
  Log::Error(where + ": no text for the key \"" + std::string(key) + "\"");
}

}  // namespace grombolt
