/*
 * Reads remote values from JSON into a map and answers typed lookups. Read and Parse give a
 * complete map or throw, so a broken source never yields part of its values. The getters share
 * Find and then convert whatever type was stored; fetched values stay out of lookups until
 * Activate copies them over the active ones.
 */
#include "backends/analytics/RemoteValues.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace grombolt {
namespace {

RemoteDefault ValueOf(const std::string& source, const std::string& key, const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>();
  // Integers become doubles too: 30 is stored as 30.0.
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return value.get<std::string>();
  throw RemoteValuesError(source + ", key \"" + key + "\": expected a boolean, a number or a string");
}

std::optional<double> ParseNumber(std::string_view text) {
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be a number. "12.5" gives 12.5, but "12.5s" stops before the "s" and gives
  // nothing, as do a leading space or plus sign.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

std::string NumberText(double number) {
  char text[32];
  // Writes the shortest text that reads back as the same double, so 30 becomes "30" and not
  // "30.000000". No terminating null is written, hence the end pointer below.
  const auto result = std::to_chars(text, text + sizeof text, number);
  return std::string(text, result.ptr);
}

}  // namespace

RemoteValues::Values RemoteValues::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // The stream fails alike for an absent and an unreadable file; only the first counts as having
    // no values.
    if (!std::filesystem::exists(file)) return {};
    throw RemoteValuesError(file.string() + ": cannot be opened");
  }
  return Parse({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, file.string());
}

RemoteValues::Values RemoteValues::Parse(const std::string& text, const std::string& source) {
  // The last argument turns exceptions off, so bad text comes back as a discarded value.
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) throw RemoteValuesError(source + ": not JSON");
  if (!parsed.is_object()) throw RemoteValuesError(source + ": expected an object of remote values by key");
  Values values;
  for (const auto& [key, value] : parsed.items()) values.emplace(key, ValueOf(source, key, value));
  return values;
}

const RemoteDefault* RemoteValues::Find(std::string_view key) const {
  // The order decides: with a default of 10 and an active value of 30 under one key, 30 is found,
  // whatever the two types are.
  for (const Values* values : {&active_, &defaults_}) {
    if (const auto found = values->find(key); found != values->end()) return &found->second;
  }
  return nullptr;
}

double RemoteValues::GetDouble(std::string_view key) const {
  const RemoteDefault* value = Find(key);
  if (!value) return 0;
  if (const double* number = std::get_if<double>(value)) return *number;
  // Text that is no number reads as 0; the registered default is not tried again.
  if (const std::string* text = std::get_if<std::string>(value)) return ParseNumber(*text).value_or(0);
  return std::get<bool>(*value) ? 1 : 0;
}

bool RemoteValues::GetBool(std::string_view key) const {
  const RemoteDefault* value = Find(key);
  if (!value) return false;
  if (const bool* flag = std::get_if<bool>(value)) return *flag;
  if (const double* number = std::get_if<double>(value)) return *number != 0;
  const std::string& text = std::get<std::string>(*value);
  // Case counts: "True" reads as false.
  return text == "true" || text == "1";
}

std::string RemoteValues::GetString(std::string_view key) const {
  const RemoteDefault* value = Find(key);
  if (!value) return {};
  if (const std::string* text = std::get_if<std::string>(value)) return *text;
  if (const double* number = std::get_if<double>(value)) return NumberText(*number);
  return std::get<bool>(*value) ? "true" : "false";
}

}  // namespace grombolt
