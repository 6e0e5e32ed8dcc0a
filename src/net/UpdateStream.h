#pragma once

#include <cstddef>

#include "platform/room.h"

namespace grombolt::net {

// One stream update of a view: collected from the owner's observed component, or handed, value by
// value in the order written, to a reader's.
class UpdateStream : public room::Stream {
 public:
  // A writing stream, empty.
  UpdateStream() = default;
  // A reading stream over a received update.
  explicit UpdateStream(room::Arguments received) : values_(std::move(received)), writing_(false) {}

  bool isWriting() const override { return writing_; }
  // Ignored on a reading stream.
  void Send(const room::Argument& value) override;
  bool Receive(room::Argument& value) override;

  const room::Arguments& values() const { return values_; }

 private:
  room::Arguments values_;
  std::size_t next_ = 0;
  bool writing_ = true;
};

}  // namespace grombolt::net
