#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/ContentError.h"
#include "engine/FieldCodec.h"

namespace grombolt {

// The members of one JSON object inside a field's value (a state of an animator, a key of a track),
// read with the field codecs. Every error names the member, and unknown members are refused so a
// misspelt one is found at load time.
class ContentMembers {
 public:
  ContentMembers(const Json& value, std::string_view what, std::initializer_list<std::string_view> known);

  template <class T>
  void Read(std::string_view name, T& out, ReadContext& context) const {
    if (!value_.contains(name)) return;
    try {
      FieldCodec<T>::Read(value_.at(name), out, context);
    } catch (const FieldError& e) {
      throw FieldError(what_ + " member \"" + std::string(name) + "\": " + e.what());
    }
  }
  template <class T>
  void ReadRequired(std::string_view name, T& out, ReadContext& context) const {
    if (!value_.contains(name)) throw FieldError(what_ + " needs the member \"" + std::string(name) + "\"");
    Read(name, out, context);
  }
  [[noreturn]] void Fail(const std::string& problem) const { throw FieldError(what_ + ": " + problem); }

 private:
  const Json& value_;
  std::string what_;
};

}  // namespace grombolt
