#pragma once

// The lines of a script as they become available on a descriptor (standard input), without
// blocking, so that the client's events go on printing while nobody types.

#include <optional>
#include <string>

namespace grombolt::roomsclient {

class LineSource {
 public:
  explicit LineSource(int fd) : fd_(fd) {}

  // The next whole line, waiting at most `milliseconds` for it; nothing when none is there yet.
  std::optional<std::string> Next(int milliseconds);
  // The descriptor has ended and every line has been taken (a last line without its newline too).
  bool ended() const { return ended_ && buffer_.empty(); }

 private:
  std::optional<std::string> TakeLine();

  int fd_;
  std::string buffer_;
  bool ended_ = false;
};

}  // namespace grombolt::roomsclient
