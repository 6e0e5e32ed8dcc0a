/*
 * Turns the text of a level source into a LevelSource, stopping at the first fault with an error
 * that carries its line and column. A SourceParser takes the text line by line: header lines are
 * split into key and value and stored by Assign, until the map key sets `mapLine` and the
 * remaining lines are kept raw as rows. Checks that need the whole source, for required keys and a
 * rectangular map, run after the last line. Values travel as HeaderValue, so that a word split out
 * of a line still knows its own column.
 */
#include "LevelSource.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <sstream>

#include "CoopHeaderLines.h"

namespace grombolt {
namespace {

// More than any tank of the game has: a level that sets more is a slip of the keyboard.
constexpr int kMostHealth = 99;
constexpr std::string_view kSpawnerKey = "spawner";


// The result is a view into `text`, so it is valid only as long as the caller's characters are.
// Blank text gives an empty view.
std::string_view Trim(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<HeaderValue> HeaderValue::Split(std::string_view separators) const {
  std::vector<HeaderValue> pieces;
  std::size_t start = 0;
  // `end` is clamped to the text's size, so the last piece sets `start` to size + 1 and ends the
  // loop; empty text makes one pass and yields nothing.
  while (start <= text.size()) {
    std::size_t end = std::min(text.find_first_of(separators, start), text.size());
    std::string_view piece = std::string_view(text).substr(start, end - start);
    std::size_t first = piece.find_first_not_of(" \t");
    if (first != std::string_view::npos) {
      // With "a, b" at column 10 and space and comma as separators, "a" gets column 10, the empty
      // piece between comma and space is dropped, and "b" at offset 3 gets column 13.
      pieces.push_back({std::string(Trim(piece)), {spot.line, spot.column + static_cast<int>(start + first)}});
    }
    start = end + 1;
  }
  return pieces;
}

std::optional<float> HeaderValue::Number() const {
  float number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars stops at the first character it can't use, so the end check is what turns away
  // "12abc". A number out of float's range comes back as an error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// The type is unsigned, so "-1" gives none, as does a number too big for 64 bits.
std::optional<std::uint64_t> HeaderValue::Whole() const {
  std::uint64_t whole = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return whole;
}

namespace {

// Reads the header line by line until "map:", then every further line as a row of the map.
class SourceParser {
 public:
  SourceParser(std::string_view text, const std::string& file) : text_(text) { source_.file = file; }

  // Moves the result out at the end, so a parser serves for one call.
  LevelSource Parse() {
    std::istringstream lines{std::string(text_)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
      ++number;
      // getline removes only the line feed. A carriage return left on a row would count as one
      // more cell.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Lines count from 1, so a `mapLine` of 0 means the map has not started.
      if (source_.mapLine) {
        source_.rows.push_back({line, number});
      } else {
        ReadHeaderLine(line, number);
      }
    }
    // The header goes first because CheckMap reports an empty map at `mapLine`, which is set only
    // if "map:" was found.
    CheckHeader(number + 1);
    CheckMap();
    return std::move(source_);
  }

 private:
  [[noreturn]] void Fail(SourceSpot spot, const std::string& problem) const { throw LevelError(source_.file, spot, problem); }

  void ReadHeaderLine(const std::string& line, int number) {
    std::string_view trimmed = Trim(line);
    // Blank lines and '#' lines are skipped only in the header; after "map:" they are rows like
    // the others.
    if (trimmed.empty() || trimmed.front() == '#') return;
    // The first colon ends the key, so a value may hold colons of its own.
    std::size_t colon = line.find(':');
    int keyColumn = static_cast<int>(line.find_first_not_of(" \t")) + 1;
    if (colon == std::string::npos) Fail({number, keyColumn}, "expected \"key: value\" or \"map:\"");
    std::string key(Trim(std::string_view(line).substr(0, colon)));
    std::string_view rest = std::string_view(line).substr(colon + 1);
    std::size_t valueStart = rest.find_first_not_of(" \t");
    // The 2 steps past the colon and turns a 0-based offset into a 1-based column. For "seed: 42"
    // the colon is at 4 and the value starts 1 into the rest, giving column 7.
    int valueColumn = static_cast<int>(colon + 2 + (valueStart == std::string_view::npos ? 0 : valueStart));
    HeaderValue value{std::string(Trim(rest)), {number, valueColumn}};
    if (seen_.count(key)) Fail({number, keyColumn}, "\"" + key + "\" is set twice (first on line " + std::to_string(seen_[key]) + ")");
    seen_[key] = number;
    Assign(key, value, {number, keyColumn});
  }

  void Assign(const std::string& key, const HeaderValue& value, SourceSpot keySpot) {
    // Tested before the check for an empty value, since this is the one key that must have none.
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
      // The range is checked before the cast to int, so the cast loses nothing.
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
    } else if (key == "weapons") {
      source_.weapons = CoopHeaderLines::Weapons(value, source_.file);
      source_.weaponsSpot = keySpot;
    } else if (key.rfind(kSpawnerKey, 0) == 0) {
      // Any key starting with "spawner" comes here, so a bare "spawner" gets the message about
      // letters instead of the one about unknown keys.
      AssignSpawner(key, value, keySpot);
    } else {
      Fail(keySpot, "unknown header key \"" + key +
                        "\" (world, hero, seed, health, camera, coop, objects, solid, breakable, weapons, spawner g…k, map)");
    }
  }

  void AssignSpawner(const std::string& key, const HeaderValue& value, SourceSpot keySpot) {
    std::string_view letter = Trim(std::string_view(key).substr(kSpawnerKey.size()));
    if (letter.size() != 1 || !CoopHeaderLines::IsSpawnerLetter(letter.front())) {
      Fail(keySpot, "a spawner is named by one letter from g to k, as in \"spawner g:\", not \"" + key + "\"");
    }
    source_.spawners[letter.front()] = CoopHeaderLines::Spawner(letter.front(), value, keySpot, source_.file);
  }

  // Text that is no whole number and a number out of range get the same message: health "120"
  // gives "health must be a whole number from 1 to 99, not "120"".
  std::uint64_t ReadWhole(const HeaderValue& value, const std::string& rule, std::uint64_t least, std::uint64_t most) const {
    std::optional<std::uint64_t> whole = value.Whole();
    if (!whole || *whole < least || *whole > most) Fail(value.spot, rule + ", not \"" + value.text + "\"");
    return *whole;
  }

  CameraLimits ReadCamera(const HeaderValue& value) const {
    std::vector<HeaderValue> words = Words(value);
    if (words.size() != 4) Fail(value.spot, "camera takes four numbers: top bottom left right");
    float numbers[4];
    for (std::size_t i = 0; i < 4; ++i) numbers[i] = Number(words[i]);
    // The order must match the fields of CameraLimits: top, bottom, left, right.
    return {numbers[0], numbers[1], numbers[2], numbers[3]};
  }

  float Number(const HeaderValue& word) const {
    std::optional<float> number = word.Number();
    if (!number) Fail(word.spot, "\"" + word.text + "\" is not a number");
    return *number;
  }

  // The words of a value separated by spaces or commas, each with its own column.
  static std::vector<HeaderValue> Words(const HeaderValue& value) { return value.Split(" 	,"); }

  // Presence is looked up in `seen_` and not in the fields, because a seed of 0 is legal and looks
  // the same as one never set. A missing key is reported at the "map:" line or, without one, just
  // past the end of the text.
  void CheckHeader(int endLine) const {
    const std::pair<const char*, const char*> required[] = {{"world", "the world whose look the level takes"},
                                                            {"hero", "the player's tank template"},
                                                            {"seed", "the seed of the level's random tiles"},
                                                            {"map", "the map, on the lines after \"map:\""}};
    for (const auto& [key, meaning] : required) {
      if (!seen_.count(key)) Fail({source_.mapLine ? source_.mapLine : endLine, 1}, std::string("no \"") + key + ":\" in the header (" + meaning + ")");
    }
  }

  // Blank rows at the end are dropped, but one inside the map stays and must be as wide as the
  // rest. The last row kept is not blank, so a map that passes is at least one cell wide.
  void CheckMap() {
    while (!source_.rows.empty() && Trim(source_.rows.back().cells).empty()) source_.rows.pop_back();
    if (source_.rows.empty()) Fail({source_.mapLine, 1}, "the map has no rows");
    std::size_t width = source_.rows.front().cells.size();
    for (const MapRow& row : source_.rows) {
      if (row.cells.size() != width) {
        // Points at the first cell missing or too many: against a first row of 10 cells, a row of
        // 8 is reported at column 9 and a row of 12 at column 11.
        Fail({row.line, static_cast<int>(std::min(width, row.cells.size())) + 1},
             "ragged map: this row has " + std::to_string(row.cells.size()) + " cells, the first has " + std::to_string(width));
      }
    }
  }

  std::string_view text_;
  LevelSource source_;
  // Each header key as written, with the line that set it, for the checks on repeated and missing
  // keys.
  std::map<std::string, int> seen_;
};

}  // namespace

LevelSource LevelSource::Parse(std::string_view text, const std::string& file) { return SourceParser(text, file).Parse(); }

}  // namespace grombolt
