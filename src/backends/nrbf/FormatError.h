#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace grombolt::nrbf {

// Raised inside the reader for malformed input; Read turns it into a ReadError.
class FormatError : public std::runtime_error {
 public:
  FormatError(const std::string& message, std::size_t offset)
      : std::runtime_error(message), offset_(offset) {}

  std::size_t offset() const { return offset_; }

 private:
  std::size_t offset_;
};

}  // namespace grombolt::nrbf
