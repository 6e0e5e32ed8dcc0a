/*
 * Keeps typed settings in memory and stores them as one JSON object. Load replaces the values with
 * those of the file, the setters change memory only and set dirty_, and Save writes all values and
 * clears the flag. If the file does not parse or one entry does not decode, the settings start
 * empty and AtomicFile is asked to keep the file aside. With an empty file path, Load and Save
 * touch no file.
 */
#include "engine/Prefs.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace grombolt {
namespace {

using nlohmann::json;

// Each key is stored with its type, so a float 1.0 reads back as a float and not as an int.
json Encode(const std::variant<int, float, std::string>& value) {
  return std::visit(
      [](const auto& v) -> json {
        using T = std::decay_t<decltype(v)>;
        // The inner braces make a key and its value, so 3 is stored as {"int": 3}.
        if constexpr (std::is_same_v<T, int>) return json{{"int", v}};
        if constexpr (std::is_same_v<T, float>) return json{{"float", v}};
        if constexpr (std::is_same_v<T, std::string>) return json{{"string", v}};
      },
      value);
}

// Accepts an object with exactly one known type key. A bare 3 or {"int": 3.5} throws, and Load
// then gives up the whole file, not just this key.
std::variant<int, float, std::string> Decode(const std::string& key, const json& entry) {
  if (entry.is_object() && entry.size() == 1) {
    auto only = entry.begin();
    const std::string& type = only.key();
    const json& value = only.value();
    if (type == "int" && value.is_number_integer()) return value.get<int>();
    // Any number will do here, so {"float": 1} still reads as a float.
    if (type == "float" && value.is_number()) return value.get<float>();
    if (type == "string" && value.is_string()) return value.get<std::string>();
  }
  // A list or an object is not printed: it may be nested too deep for that.
  std::string held = entry.is_structured() ? "a list or an object" : entry.dump();
  throw std::runtime_error("key \"" + key + "\" holds " + held + ", not {\"int\"|\"float\"|\"string\": value}");
}

}  // namespace

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {}

void Prefs::Load() {
  values_.clear();
  dirty_ = false;
  if (file_.empty()) return;
  AtomicFile::RemoveInterruptedWrites(file_);
  if (!std::filesystem::exists(file_)) return;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  try {
    json document = json::parse(text.str());
    if (!document.is_object()) throw std::runtime_error("the top level is not an object");
    for (const auto& [key, entry] : document.items()) values_.emplace(key, Decode(key, entry));
  } catch (const std::exception& e) {
    // Entries before the bad one are already stored; clearing them avoids a half-loaded set.
    values_.clear();
    KeepDamagedFileAside(e.what());
  }
}

void Prefs::KeepDamagedFileAside(const std::string& reason) {
  try {
    // If keeping the file fails with a FileWriteError, that is only logged, and Load still ends
    // with empty settings.
    const std::filesystem::path aside = AtomicFile::KeepDamagedAside(file_);
    Log::Error("The settings file " + file_.string() + " is damaged (" + reason + "); it was kept as " +
               aside.string() + " and the settings start empty");
  } catch (const FileWriteError& error) {
    Log::Error("The settings file " + file_.string() + " is damaged (" + reason + ") and the settings start empty; " +
               error.what());
  }
}

bool Prefs::Save() {
  // Without a file there is nothing to write, which counts as success; dirty_ stays as it is.
  if (file_.empty()) return true;
  json document = json::object();
  for (const auto& [key, value] : values_) document[key] = Encode(value);
  try {
    AtomicFile::Write(file_, document.dump(1));
  } catch (const FileWriteError& e) {
    Log::Error(e.what());
    return false;
  }
  // Not reached after a failed write, so unsaved changes stay marked as such.
  dirty_ = false;
  return true;
}

// Types are not converted: after SetInt("x", 1), GetFloat("x", 0.5f) returns the fallback 0.5,
// just as for a missing key.
template <class T>
T Prefs::Get(std::string_view key, T fallback) const {
  auto found = values_.find(key);
  if (found == values_.end()) return fallback;
  const T* value = std::get_if<T>(&found->second);
  return value ? *value : fallback;
}

int Prefs::GetInt(std::string_view key, int fallback) const { return Get<int>(key, fallback); }
float Prefs::GetFloat(std::string_view key, float fallback) const { return Get<float>(key, fallback); }
std::string Prefs::GetString(std::string_view key, std::string_view fallback) const {
  return Get<std::string>(key, std::string(fallback));
}

void Prefs::Set(std::string_view key, Value value) {
  // The new value replaces the old type as well, so a key holds one type at a time.
  values_.insert_or_assign(std::string(key), std::move(value));
  dirty_ = true;
}

void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::DeleteKey(std::string_view key) {
  auto found = values_.find(key);
  // Removing a key that is not there changes nothing, so dirty_ is left alone.
  if (found == values_.end()) return;
  values_.erase(found);
  dirty_ = true;
}

// Empties memory only; a stored file keeps its values until a Save succeeds.
void Prefs::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

}  // namespace grombolt
