/*
 * Reads a co-op arena's spawner and weapon header lines into records. A spawner line is cut at
 * semicolons into named parts, and its enemies part at commas into entries; a weapon line is cut
 * at commas alone. The pieces carry their own line and column, so a LevelError can point at the
 * faulty word instead of the whole line.
 */
#include "CoopHeaderLines.h"

#include <algorithm>
#include <limits>

#include "game/battle/HeroTank.h"

namespace grombolt {
namespace {

// Whole numbers end up in an int, so this cap keeps the cast in Whole from overflowing. It also
// tells Whole to leave the upper bound out of its message.
constexpr std::uint64_t kNoLimit = std::numeric_limits<int>::max();

// Reads the parts of one line, blaming each fault on the word it is in.
class LineReader {
 public:
  // Keeps a reference, so the file name must outlive the reader.
  explicit LineReader(const std::string& file) : file_(file) {}

  [[noreturn]] void Fail(SourceSpot spot, const std::string& problem) const { throw LevelError(file_, spot, problem); }

  int Whole(const HeaderValue& word, const std::string& what, std::uint64_t least, std::uint64_t most = kNoLimit) const {
    std::optional<std::uint64_t> whole = word.Whole();
    if (!whole || *whole < least || *whole > most) {
      std::string range = most == kNoLimit ? " from " + std::to_string(least) : " from " + std::to_string(least) + " to " + std::to_string(most);
      Fail(word.spot, what + " must be a whole number" + range + ", not \"" + word.text + "\"");
    }
    return static_cast<int>(*whole);
  }

  float Seconds(const HeaderValue& word, const std::string& what, bool zeroAllowed) const {
    std::optional<float> number = word.Number();
    // Zero is accepted for the delays of a spawner but not for a weapon's reload, which passes
    // zeroAllowed as false.
    if (!number || *number < 0 || (!zeroAllowed && *number == 0)) {
      Fail(word.spot, what + " must be a number of seconds " + (zeroAllowed ? "from 0" : "above 0") + ", not \"" + word.text + "\"");
    }
    return *number;
  }

  // The words of `entry`, which must be `count` of them, else `form` is what it should look like.
  std::vector<HeaderValue> Words(const HeaderValue& entry, std::size_t count, const std::string& form) const {
    std::vector<HeaderValue> words = entry.Split(" \t");
    if (words.size() != count) Fail(entry.spot, form);
    return words;
  }

 private:
  const std::string& file_;
};

SpawnerEnemy ReadEnemy(const LineReader& reader, const HeaderValue& entry) {
  std::vector<HeaderValue> words =
      reader.Words(entry, 3, "an enemy is \"template chance delay\", as in \"EnemiesCoop/EnemyCoop 3 4.0\", not \"" + entry.text + "\"");
  return {words[0], reader.Whole(words[1], "a chance", 0), reader.Seconds(words[2], "a spawn delay", true)};
}

// A part is its name and what follows it: "max 8", "enemies A 1 2, B 1 3".
std::pair<HeaderValue, HeaderValue> NameAndRest(const LineReader& reader, const HeaderValue& part) {
  std::size_t gap = part.text.find_first_of(" \t");
  HeaderValue name{part.text.substr(0, gap), part.spot};
  if (gap == std::string::npos) reader.Fail(part.spot, "\"" + name.text + "\" needs a value");
  std::size_t start = part.text.find_first_not_of(" \t", gap);
  // The column moves along with the text: in "max 8" at column 20 the value starts 4 characters
  // in, so a fault in it is reported at column 24.
  return {name, {part.text.substr(start), {part.spot.line, part.spot.column + static_cast<int>(start)}}};
}

}  // namespace

// Parts may come in any order, each at most once. A max, health or first that the line leaves out
// stays unset in the record, and the builder then writes no override for it.
SpawnerLine CoopHeaderLines::Spawner(char letter, const HeaderValue& value, SourceSpot keySpot, const std::string& file) {
  LineReader reader(file);
  SpawnerLine line;
  line.letter = letter;
  line.spot = keySpot;
  std::vector<std::string> seen;
  for (const HeaderValue& part : value.Split(";")) {
    auto [name, rest] = NameAndRest(reader, part);
    if (std::find(seen.begin(), seen.end(), name.text) != seen.end()) reader.Fail(name.spot, "\"" + name.text + "\" is set twice in this line");
    seen.push_back(name.text);
    if (name.text == "enemies") {
      for (const HeaderValue& entry : rest.Split(",")) line.enemies.push_back(ReadEnemy(reader, entry));
    } else if (name.text == "max") {
      line.maxEnemies = reader.Whole(rest, "max", 1);
    } else if (name.text == "health") {
      line.health = reader.Whole(rest, "health", 1, kMostSpawnerHealth);
    } else if (name.text == "first") {
      line.firstSpawnDelay = reader.Seconds(rest, "first", true);
    } else {
      reader.Fail(name.spot, "unknown part \"" + name.text + "\" of a spawner (enemies, max, health, first)");
    }
  }
  // Only the enemies part is compulsory. With no single word to blame, the fault is put on the
  // whole value.
  if (line.enemies.empty()) {
    reader.Fail(value.spot, std::string("spawner ") + letter + " names no enemies (\"enemies template chance delay, …\")");
  }
  return line;
}

std::vector<WeaponChoice> CoopHeaderLines::Weapons(const HeaderValue& value, const std::string& file) {
  LineReader reader(file);
  const auto& names = EnumNames<HeroTank::TypeBullets>::names;
  std::vector<WeaponChoice> table;
  for (const HeaderValue& entry : value.Split(",")) {
    std::vector<HeaderValue> words =
        reader.Words(entry, 4, "a weapon is \"type chance slots reload\", as in \"Triple 3 1 0.5\", not \"" + entry.text + "\"");
    // Names are matched against the enum's own list, while the list in the message is written by
    // hand: a new bullet type has to be added there too.
    if (std::find(names.begin(), names.end(), words[0].text) == names.end()) {
      reader.Fail(words[0].spot, "unknown weapon \"" + words[0].text + "\" (OneBounce, Triple, Curve, FireBall, Power, MachineGun, Frisbee)");
    }
    // A chance may be 0, but there must be at least one slot and the reload must be above 0.
    table.push_back({words[0], reader.Whole(words[1], "a chance", 0), reader.Whole(words[2], "the reload slots", 1),
                     reader.Seconds(words[3], "a reload", false)});
  }
  return table;
}

}  // namespace grombolt
