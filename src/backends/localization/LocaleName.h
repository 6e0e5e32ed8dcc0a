#pragma once

#include <string>
#include <string_view>

namespace grombolt {

// What a POSIX locale name ("pt_BR.UTF-8@euro") says about the language it is for.
class LocaleName {
 public:
  // The lower-case language code ("pt"); empty for "C", "POSIX" and names without one.
  static std::string LanguageCode(std::string_view locale);
  // The English name of an ISO 639-1 code ("pt" -> "Portuguese"); empty for codes we do not know.
  static std::string EnglishName(std::string_view code);
};

}  // namespace grombolt
