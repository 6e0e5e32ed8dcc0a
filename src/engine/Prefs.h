#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace grombolt {

// The persistent key-value store of settings: ints, floats and strings under string keys, kept in
// one file of the data folder. Changes stay in memory until Save, which replaces the file atomically.
class Prefs {
 public:
  // An empty path keeps everything in memory only.
  explicit Prefs(std::filesystem::path file = {});

  // Reads the file; a damaged one is reported, kept aside as "<name>.damaged" and replaced by an
  // empty store. A missing file is an empty store.
  void Load();
  // Returns false, after logging why, when the file cannot be written.
  bool Save();

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  const std::filesystem::path& file() const { return file_; }
  bool hasUnsavedChanges() const { return dirty_; }

 private:
  using Value = std::variant<int, float, std::string>;
  template <class T>
  T Get(std::string_view key, T fallback) const;
  void Set(std::string_view key, Value value);
  void KeepDamagedFileAside(const std::string& reason);

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace grombolt
