#include "LevelSource.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <sstream>

namespace grombolt {
namespace {

// More than any tank of the game has: a level that sets more is a slip of the keyboard.
constexpr int kMostHealth = 99;


std::string_view Trim(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Reads the header line by line until "map:", then every further line as a row of the map.
class SourceParser {
 public:
  SourceParser(std::string_view text, const std::string& file) : text_(text) { source_.file = file; }

  LevelSource Parse() {
    std::istringstream lines{std::string(text_)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (source_.mapLine) {
        source_.rows.push_back({line, number});
      } else {
        ReadHeaderLine(line, number);
      }
    }
    CheckHeader(number + 1);
    CheckMap();
    return std::move(source_);
  }

 private:
  [[noreturn]] void Fail(SourceSpot spot, const std::string& problem) const { throw LevelError(source_.file, spot, problem); }

  void ReadHeaderLine(const std::string& line, int number) {
    std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') return;
    std::size_t colon = line.find(':');
    int keyColumn = static_cast<int>(line.find_first_not_of(" \t")) + 1;
    if (colon == std::string::npos) Fail({number, keyColumn}, "expected \"key: value\" or \"map:\"");
    std::string key(Trim(std::string_view(line).substr(0, colon)));
    std::string_view rest = std::string_view(line).substr(colon + 1);
    std::size_t valueStart = rest.find_first_not_of(" \t");
    int valueColumn = static_cast<int>(colon + 2 + (valueStart == std::string_view::npos ? 0 : valueStart));
    HeaderValue value{std::string(Trim(rest)), {number, valueColumn}};
    if (seen_.count(key)) Fail({number, keyColumn}, "\"" + key + "\" is set twice (first on line " + std::to_string(seen_[key]) + ")");
    seen_[key] = number;
    Assign(key, value, {number, keyColumn});
  }

  void Assign(const std::string& key, const HeaderValue& value, SourceSpot keySpot) {
    if (key == LevelSource::kMapKey) {
      if (!value.text.empty()) Fail(value.spot, "the map starts on the line after \"map:\"");
      source_.mapLine = keySpot.line;
    } else if (value.text.empty()) {
      Fail(value.spot, "\"" + key + "\" needs a value");
    } else if (key == "world") {
      source_.world = value;
    } else if (key == "hero") {
      source_.hero = value;
    } else if (key == "seed") {
      source_.seed = ReadWhole(value, "the seed must be a whole number from 0", 0, std::numeric_limits<std::uint64_t>::max());
    } else if (key == "health") {
      source_.health = static_cast<int>(ReadWhole(value, "health must be a whole number from 1 to " + std::to_string(kMostHealth), 1, kMostHealth));
      source_.healthSpot = value.spot;
    } else if (key == "camera") {
      source_.camera = ReadCamera(value);
    } else if (key == "coop") {
      if (value.text != "yes" && value.text != "no") Fail(value.spot, "coop is yes or no, not \"" + value.text + "\"");
      source_.coop = value.text == "yes";
    } else if (key == "objects") {
      source_.objects = Words(value);
    } else if (key == "solid") {
      source_.solidTiles = Words(value);
    } else if (key == "breakable") {
      source_.breakableTiles = Words(value);
    } else {
      Fail(keySpot, "unknown header key \"" + key + "\" (world, hero, seed, health, camera, coop, objects, solid, breakable, map)");
    }
  }

  std::uint64_t ReadWhole(const HeaderValue& value, const std::string& rule, std::uint64_t least, std::uint64_t most) const {
    std::uint64_t whole = 0;
    auto [end, error] = std::from_chars(value.text.data(), value.text.data() + value.text.size(), whole);
    if (error != std::errc() || end != value.text.data() + value.text.size() || whole < least || whole > most) {
      Fail(value.spot, rule + ", not \"" + value.text + "\"");
    }
    return whole;
  }

  CameraLimits ReadCamera(const HeaderValue& value) const {
    std::vector<HeaderValue> words = Words(value);
    if (words.size() != 4) Fail(value.spot, "camera takes four numbers: top bottom left right");
    float numbers[4];
    for (std::size_t i = 0; i < 4; ++i) numbers[i] = Number(words[i]);
    return {numbers[0], numbers[1], numbers[2], numbers[3]};
  }

  float Number(const HeaderValue& word) const {
    float number = 0;
    auto [end, error] = std::from_chars(word.text.data(), word.text.data() + word.text.size(), number);
    if (error != std::errc() || end != word.text.data() + word.text.size()) Fail(word.spot, "\"" + word.text + "\" is not a number");
    return number;
  }

  // The words of a value separated by spaces or commas, each with its own column.
  static std::vector<HeaderValue> Words(const HeaderValue& value) {
    std::vector<HeaderValue> words;
    const std::string& text = value.text;
    std::size_t i = 0;
    while (i < text.size()) {
      std::size_t start = text.find_first_not_of(" \t,", i);
      if (start == std::string::npos) break;
      std::size_t end = text.find_first_of(" \t,", start);
      if (end == std::string::npos) end = text.size();
      words.push_back({text.substr(start, end - start), {value.spot.line, value.spot.column + static_cast<int>(start)}});
      i = end;
    }
    return words;
  }

  void CheckHeader(int endLine) const {
    const std::pair<const char*, const char*> required[] = {{"world", "the world whose look the level takes"},
                                                            {"hero", "the player's tank template"},
                                                            {"seed", "the seed of the level's random tiles"},
                                                            {"map", "the map, on the lines after \"map:\""}};
    for (const auto& [key, meaning] : required) {
      if (!seen_.count(key)) Fail({source_.mapLine ? source_.mapLine : endLine, 1}, std::string("no \"") + key + ":\" in the header (" + meaning + ")");
    }
  }

  void CheckMap() {
    while (!source_.rows.empty() && Trim(source_.rows.back().cells).empty()) source_.rows.pop_back();
    if (source_.rows.empty()) Fail({source_.mapLine, 1}, "the map has no rows");
    std::size_t width = source_.rows.front().cells.size();
    for (const MapRow& row : source_.rows) {
      if (row.cells.size() != width) {
        Fail({row.line, static_cast<int>(std::min(width, row.cells.size())) + 1},
             "ragged map: this row has " + std::to_string(row.cells.size()) + " cells, the first has " + std::to_string(width));
      }
    }
  }

  std::string_view text_;
  LevelSource source_;
  std::map<std::string, int> seen_;
};

}  // namespace

LevelSource LevelSource::Parse(std::string_view text, const std::string& file) { return SourceParser(text, file).Parse(); }

}  // namespace grombolt
