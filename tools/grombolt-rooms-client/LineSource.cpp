/*
 * Cuts the bytes of a descriptor into lines: Next reads at most one chunk a call into buffer_, and
 * TakeLine hands out one line at a time from its front.
 */
#include "LineSource.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace grombolt::roomsclient {

std::optional<std::string> LineSource::TakeLine() {
  const std::size_t newline = buffer_.find('\n');
  // Text without a newline may still grow, so it counts as a line only after the end.
  if (newline == std::string::npos && !(ended_ && !buffer_.empty())) return std::nullopt;
  std::string line = buffer_.substr(0, newline);
  buffer_.erase(0, newline == std::string::npos ? buffer_.size() : newline + 1);
  return line;
}

std::optional<std::string> LineSource::Next(int milliseconds) {
  if (auto line = TakeLine()) return line;
  if (ended_) return std::nullopt;
  pollfd input{fd_, POLLIN, 0};
  if (poll(&input, 1, milliseconds) <= 0) return std::nullopt;
  char bytes[4096];
  const ssize_t count = read(fd_, bytes, sizeof bytes);
  if (count > 0) {
    buffer_.append(bytes, static_cast<std::size_t>(count));
  } else if (count == 0 || errno != EINTR) {
    // An interrupted read is not the end; a later call tries again.
    ended_ = true;
  }
  return TakeLine();
}

}  // namespace grombolt::roomsclient
