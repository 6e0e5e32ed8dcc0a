/*
 * Collects values in order while writing, and while reading gives them out again by position and
 * type.
 */
#include "net/UpdateStream.h"

namespace grombolt::net {

void UpdateStream::Send(const room::Argument& value) {
  if (writing_) values_.push_back(value);
}

bool UpdateStream::Receive(room::Argument& value) {
  // On a type mismatch next_ stays put, so the same value can still be received as its right type.
  if (writing_ || next_ >= values_.size() || values_[next_].index() != value.index()) return false;
  value = values_[next_++];
  return true;
}

}  // namespace grombolt::net
