/*
 * Sends a log line to the current capture, to stderr and to the open log file, as far as each
 * applies. These targets sit in one shared LogState, and its mutex is held whenever they are used
 * or changed. A new LogCapture takes the place of the one before it, and its destructor puts that
 * one back, so captures must end in the reverse order of their creation.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace grombolt {
namespace {

struct LogState {
  std::mutex mutex;
  std::ofstream file;
  bool echo = true;
  LogCapture* capture = nullptr;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(Log::Level level) {
  switch (level) {
    case Log::Level::Warning:
      return "[warning] ";
    case Log::Level::Error:
      return "[error] ";
    default:
      return "[info] ";
  }
}

}  // namespace

void Log::Write(Level level, std::string_view text) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::string line = Prefix(level) + std::string(text);
  bool quiet = false;
  if (state.capture) {
    // Only the innermost capture receives the line; an outer one misses what is written meanwhile.
    state.capture->lines_.push_back(line);
    quiet = state.capture->quiet_;
  }
  // Info is for whoever reads log.txt; the terminal gets what asks for attention.
  if (state.echo && !quiet && level != Level::Info) std::cerr << line << '\n';
  if (state.file.is_open()) state.file << line << '\n' << std::flush;
}

void Log::OpenFile(const std::filesystem::path& path) {
  {
    std::lock_guard lock(State().mutex);
    State().file.close();
    State().file.open(path, std::ios::out | std::ios::trunc);
    if (State().file.is_open()) return;
  }
  // The lock's block has ended by now, as it must: Warning goes through Write, which locks the
  // same mutex, and a std::mutex may not be locked twice by one thread.
  Warning("Could not open the log file " + path.string() + "; logging to stderr only");
}

void Log::CloseFile() {
  std::lock_guard lock(State().mutex);
  State().file.close();
}

void Log::SetEchoToStderr(bool echo) {
  std::lock_guard lock(State().mutex);
  State().echo = echo;
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
  std::lock_guard lock(State().mutex);
  previous_ = State().capture;
  State().capture = this;
}

LogCapture::~LogCapture() {
  std::lock_guard lock(State().mutex);
  State().capture = previous_;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

std::size_t LogCapture::Count(std::string_view text) const {
  // Counts lines, not occurrences: a line with the text in it twice adds one. The level prefix is
  // part of the line and can match too.
  return static_cast<std::size_t>(std::count_if(
      lines_.begin(), lines_.end(), [text](const std::string& line) { return line.find(text) != std::string::npos; }));
}

}  // namespace grombolt
