/*
 * Cuts the language code out of a locale name and finds a code's English name in a fixed table.
 * Both methods answer input they cannot use with an empty string. LanguageCode returns lower case,
 * which the exact comparison in EnglishName depends on.
 */
#include "backends/localization/LocaleName.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace grombolt {
namespace {

// The languages a phone is commonly set to; a device language outside them cannot match a table
// of ours anyway, unless we ship one, whose own English name is then used.
constexpr std::pair<std::string_view, std::string_view> kEnglishNames[] = {
    {"ar", "Arabic"},     {"bg", "Bulgarian"},  {"cs", "Czech"},      {"da", "Danish"},
    {"de", "German"},     {"el", "Greek"},      {"en", "English"},    {"es", "Spanish"},
    {"et", "Estonian"},   {"fa", "Persian"},    {"fi", "Finnish"},    {"fr", "French"},
    {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "Croatian"},   {"hu", "Hungarian"},
    {"id", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},   {"ko", "Korean"},
    {"lt", "Lithuanian"}, {"lv", "Latvian"},    {"ms", "Malay"},      {"nb", "Norwegian"},
    {"nl", "Dutch"},      {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ro", "Romanian"},   {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},
    {"sr", "Serbian"},    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"zh", "Chinese"},
};

}  // namespace

std::string LocaleName::LanguageCode(std::string_view locale) {
  // Cuts at the first separator, so "pt_BR.UTF-8" and "PT-br" both end up as "pt". Without a
  // separator the whole name is taken.
  const std::size_t end = locale.find_first_of("_.@-");
  std::string code(locale.substr(0, end));
  // The character functions are undefined for negative values, hence unsigned char here and below.
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
  const bool letters = std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalpha(c); });
  // The length turns down "C" and "POSIX", and also an empty code, for which all_of is true.
  if (!letters || code.size() < 2 || code.size() > 3) return {};
  return code;
}

std::string LocaleName::EnglishName(std::string_view code) {
  for (const auto& [known, name] : kEnglishNames) {
    if (known == code) return std::string(name);
  }
  return {};
}

}  // namespace grombolt
