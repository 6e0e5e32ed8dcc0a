/*
 * Turns the #include lines of a source tree into a list of broken layering rules. A walk over the
 * folder collects the includes with their file and line, resolves quoted names to paths from the
 * root and sorts the result. Each include then goes to one of two checks, chosen by the first
 * folder of the including file: game code is held to a short list of permitted sources, other code
 * to the table of ranks. Both checks append to one list, so problems come out in the sorted order.
 */
#include "LayeringCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <tuple>

namespace grombolt {
namespace {

struct Include {
  std::string file;    // relative to the source root, "game/battle/BaseTank.cpp"
  int line = 0;
  std::string target;  // relative to the source root when quoted, as written when angled
  bool angled = false;

  std::string Where() const {
    return file + ":" + std::to_string(line) + " includes " + (angled ? "<" + target + ">" : "\"" + target + "\"");
  }
};

// Areas of the same rank do not include each other.
const std::map<std::string, int> kRanks = {{"engine", 0},   {"physics", 1}, {"media", 1}, {"platform", 2},
                                           {"backends", 3}, {"net", 3},     {"game", 4},  {"app", 5}};
constexpr const char* kOrder = "engine < physics, media < platform < backends, net < game < app";

std::string FirstPart(const std::string& path) { return path.substr(0, path.find('/')); }

// A quoted include names a file beside the includer, else a path from the source root.
std::string Resolve(const std::filesystem::path& root, const std::string& file, const std::string& target) {
  // For game/battle/BaseTank.cpp, "BaseTank.h" becomes game/battle/BaseTank.h if that file exists.
  // Normalising matters for the rank lookup: game/battle/../../engine/World.h becomes
  // engine/World.h, where FirstPart would otherwise answer "game".
  std::filesystem::path beside = std::filesystem::path(file).parent_path() / target;
  if (std::filesystem::exists(root / beside)) return beside.lexically_normal().generic_string();
  return target;
}

std::vector<Include> ReadIncludes(const std::filesystem::path& root) {
  // Anchored to the start of the line, so an include behind // is not counted. The first group
  // keeps the opening delimiter, which tells angled from quoted.
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> includes;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    std::string file = entry.path().lexically_relative(root).generic_string();
    std::ifstream in(entry.path());
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch match;
      if (!std::regex_search(text, match, kInclude)) continue;
      bool angled = match[1] == "<";
      includes.push_back({file, line, angled ? match[2].str() : Resolve(root, file, match[2]), angled});
    }
  }
  // Directory iteration has no fixed order; sorting by file and line gives the same report on each
  // run.
  std::sort(includes.begin(), includes.end(),
            [](const Include& a, const Include& b) { return std::tie(a.file, a.line) < std::tie(b.file, b.line); });
  return includes;
}

// The standard library's headers have plain names: <vector>, <cstdint>.
bool IsStandardHeader(const std::string& name) {
  // A slash, dot, digit or capital rules a name out, so <SDL2/SDL.h> fails and <vector> passes.
  return std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
}

void CheckGameInclude(const Include& include, std::vector<std::string>& problems) {
  bool allowed = include.angled ? IsStandardHeader(include.target)
                                : FirstPart(include.target) == "platform" || FirstPart(include.target) == "game";
  if (!allowed) {
    problems.push_back(include.Where() + ": game code sees only platform/, game/ and standard headers");
  }
}

void CheckLayerInclude(const Include& include, std::vector<std::string>& problems) {
  // Outside game code angled includes are not judged, so media may use a library's headers.
  if (include.angled) return;
  auto own = kRanks.find(FirstPart(include.file));
  auto other = kRanks.find(FirstPart(include.target));
  if (own == kRanks.end() || other == kRanks.end() || own->first == other->first) return;
  // Equal ranks are refused as well: media (1) may not include physics (1), while app (5) may
  // include media (1).
  if (other->second >= own->second) {
    problems.push_back(include.Where() + ": " + own->first + " must not include " + other->first + " (" + kOrder + ")");
  }
}

}  // namespace

std::vector<std::string> LayeringCheck::Run(const std::filesystem::path& sourceRoot) {
  std::vector<Include> includes = ReadIncludes(sourceRoot);
  std::vector<std::string> problems;
  for (const Include& include : includes) {
    if (FirstPart(include.file) == "game") {
      CheckGameInclude(include, problems);
    } else {
      CheckLayerInclude(include, problems);
    }
  }
  return problems;
}

}  // namespace grombolt
