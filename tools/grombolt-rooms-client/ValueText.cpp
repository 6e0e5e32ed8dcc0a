/*
 * Translates between typed words such as v2:1,2 and the wire values they stand for. ParseValue
 * splits a word at its colon and lets the type before it choose the parser; FormatValue writes the
 * same type names back, so a printed value can be used again in a script. Bad input is reported by
 * an empty optional, never by an exception of its own, and the caller words the error.
 */
#include "ValueText.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace grombolt::roomsclient {
namespace {

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<Number>) {
    // from_chars also reads "inf" and "nan", which are refused here.
    if (!std::isfinite(number)) return std::nullopt;
  }
  return number;
}

// "1,2,3" as exactly `count` floats.
std::optional<std::vector<float>> ParseFloats(std::string_view text, std::size_t count) {
  std::vector<float> floats;
  for (;;) {
    const std::size_t comma = text.find(',');
    const auto number = ParseNumber<float>(text.substr(0, comma));
    // An empty piece, as after the comma of "1,", is no number. With count 2, "1,2,3" fails at its
    // third number, while "1" leaves the loop and fails the size check below.
    if (!number || floats.size() == count) return std::nullopt;
    floats.push_back(*number);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (floats.size() != count) return std::nullopt;
  return floats;
}

std::string FormatFloat(float number) {
  char text[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float, so
  // 0.1f gives 0.1.
  const auto result = std::to_chars(text, text + sizeof text, number);
  return std::string(text, result.ptr);
}

}  // namespace

std::optional<wire::Value> ParseValue(std::string_view word) {
  const std::size_t colon = word.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view type = word.substr(0, colon);
  const std::string_view text = word.substr(colon + 1);
  // Both types hold a 32-bit integer; only the type of the result differs, w:4 becoming a
  // WeaponCode and i:4 a plain number.
  if (type == "i" || type == "w") {
    const auto number = ParseNumber<std::int32_t>(text);
    if (!number) return std::nullopt;
    if (type == "w") return wire::WeaponCode{*number};
    return *number;
  }
  if (type == "f") {
    const auto number = ParseNumber<float>(text);
    if (!number) return std::nullopt;
    return *number;
  }
  if (type == "v2") {
    const auto floats = ParseFloats(text, 2);
    if (!floats) return std::nullopt;
    return wire::Vector2{(*floats)[0], (*floats)[1]};
  }
  if (type == "v3") {
    const auto floats = ParseFloats(text, 3);
    if (!floats) return std::nullopt;
    return wire::Vector3{(*floats)[0], (*floats)[1], (*floats)[2]};
  }
  return std::nullopt;
}

// Has no v3: in front, because the "created" event line prints a bare position with it.
std::string FormatVector(const wire::Vector3& vector) {
  return FormatFloat(vector.x) + "," + FormatFloat(vector.y) + "," + FormatFloat(vector.z);
}

std::string FormatValue(const wire::Value& value) {
  struct Format {
    std::string operator()(std::int32_t number) const { return "i:" + std::to_string(number); }
    std::string operator()(float number) const { return "f:" + FormatFloat(number); }
    std::string operator()(const wire::Vector2& vector) const {
      return "v2:" + FormatFloat(vector.x) + "," + FormatFloat(vector.y);
    }
    std::string operator()(const wire::Vector3& vector) const { return "v3:" + FormatVector(vector); }
    std::string operator()(const wire::WeaponCode& weapon) const { return "w:" + std::to_string(weapon.code); }
  };
  // visit needs an overload for each type a Value can hold, so a new type needs one here and a
  // branch in ParseValue.
  return std::visit(Format{}, value);
}

std::string FormatValues(const wire::Values& values) {
  std::string text;
  // An empty list gives an empty text, so callers can append the result without a check.
  for (const wire::Value& value : values) text += " " + FormatValue(value);
  return text;
}

}  // namespace grombolt::roomsclient
