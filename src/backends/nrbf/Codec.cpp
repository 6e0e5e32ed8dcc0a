/*
 * Runs one Reader or Writer per call and turns a reader's FormatError into an error result.
 */
#include "backends/nrbf/FormatError.h"
#include "backends/nrbf/Reader.h"
#include "backends/nrbf/Writer.h"
#include "platform/nrbf.h"

namespace grombolt::nrbf {

std::string ReadError::Describe() const { return "byte " + std::to_string(offset) + ": " + message; }

ReadResult Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  // Other exceptions, such as a failed allocation, still reach the caller.
  try {
    return ReadResult(Reader(bytes, limits).ReadGraph());
  } catch (const FormatError& error) {
    return ReadResult(ReadError{error.what(), error.offset()});
  }
}

std::vector<std::uint8_t> Write(const Value& root) { return Writer().WriteGraph(root); }

}  // namespace grombolt::nrbf
