/*
 * Checks that a JSON value is an object with known members only, before any of them is read. The
 * value is kept by reference and must outlive the reader.
 */
#include "media/animation/ContentMembers.h"

#include <algorithm>

namespace grombolt {

ContentMembers::ContentMembers(const Json& value, std::string_view what, std::initializer_list<std::string_view> known)
    : value_(value), what_(what) {
  if (!value.is_object()) ThrowExpected(what_.c_str(), value);
  for (const auto& [name, member] : value.items()) {
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      throw FieldError(what_ + " has no member \"" + name + "\"");
    }
  }
}

}  // namespace grombolt
