#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace grombolt {

// The debug log: every line goes, once a data folder is known, to its log.txt; warnings and errors
// also go to stderr.
class Log {
 public:
  enum class Level { Info, Warning, Error };

  static void Info(std::string_view text) { Write(Level::Info, text); }
  static void Warning(std::string_view text) { Write(Level::Warning, text); }
  static void Error(std::string_view text) { Write(Level::Error, text); }
  static void Write(Level level, std::string_view text);

  // Starts a fresh log file; an unwritable path is reported and the file is skipped.
  static void OpenFile(const std::filesystem::path& path);
  static void CloseFile();
  static void SetEchoToStderr(bool echo);
};

// Collects the log lines written while it lives, so a test can read them.
class LogCapture {
 public:
  // `quiet` keeps the captured lines off stderr.
  explicit LogCapture(bool quiet = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  std::size_t Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<std::string> lines_;
  LogCapture* previous_;
  bool quiet_;
};

}  // namespace grombolt
