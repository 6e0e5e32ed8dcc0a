/*
 * Converts save records to JSON and back, strictly enough that a mistake in edited text is
 * reported rather than dropped. Parse turns text into JSON with bounded nesting; FromJson tells
 * from the shape which of the three records it has and reads it through a MemberReader; ToJson
 * goes the other way. Each reading function asks for its members by name and then calls
 * CheckNoOthers, which has to come last because it compares the object with the names asked for so
 * far. Errors leave as SaveJsonError, those about a member with its path.
 */
#include "SaveJson.h"

#include <limits>
#include <set>
#include <string>

namespace grombolt {
namespace {

using Json = nlohmann::ordered_json;

// A list of worlds holds lists of levels: four levels deep, with room to spare.
constexpr int kDeepestNesting = 16;

// Reads the members of one JSON object, naming the path to each member in its errors, and
// checks at the end that the object had no member it did not ask for.
class MemberReader {
 public:
  MemberReader(const Json& object, std::string path) : object_(object), path_(std::move(path)) {
    if (!object.is_object()) Fail(path_, "expected an object, found " + std::string(object.type_name()));
  }

  // Notes the name as asked for, which CheckNoOthers relies on, so members have to be read through
  // here. The result refers into the object and is not a copy.
  const Json& At(const char* name) {
    asked_.insert(name);
    const auto found = object_.find(name);
    if (found == object_.end()) Fail(PathOf(name), "missing");
    return *found;
  }
  bool Bool(const char* name) {
    const Json& value = At(name);
    if (!value.is_boolean()) Fail(PathOf(name), "expected true or false, found " + Describe(value));
    return value.get<bool>();
  }
  // The parser stores whole numbers without a minus sign as unsigned and negative ones as signed,
  // so each kind is compared in its own type. This refuses 2147483648 instead of letting it wrap
  // to a negative number. A number written as 3.0 is stored as floating point and is refused too.
  std::int32_t Int32(const char* name) {
    const Json& value = At(name);
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    const bool fits = (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::uint64_t{kMax}) ||
                      (value.is_number_integer() && !value.is_number_unsigned() && value.get<std::int64_t>() >= kMin &&
                       value.get<std::int64_t>() <= kMax);
    if (!fits) Fail(PathOf(name), "expected a whole number from " + std::to_string(kMin) + " to " + std::to_string(kMax) +
                                      ", found " + Describe(value));
    return value.get<std::int32_t>();
  }
  std::string String(const char* name) {
    const Json& value = At(name);
    if (!value.is_string()) Fail(PathOf(name), "expected a string, found " + Describe(value));
    return value.get<std::string>();
  }
  const Json& Array(const char* name) {
    const Json& value = At(name);
    if (!value.is_array()) Fail(PathOf(name), "expected a list, found " + Describe(value));
    return value;
  }
  // Joins with a dot only when there is a path before it: "[0]" and "levels" give "[0].levels",
  // while at the top the name stands alone.
  std::string PathOf(const char* name) const { return path_ + (path_.empty() ? "" : ".") + name; }
  // Catches misspelled and surplus members, which would otherwise be lost without a word.
  void CheckNoOthers() const {
    for (const auto& [name, value] : object_.items()) {
      if (!asked_.contains(name)) Fail(path_ + (path_.empty() ? "" : ".") + name, "not a member of this record");
    }
  }

  // Being noreturn, it lets the checks above go on without an else, and lets FromJson end without
  // a return.
  [[noreturn]] static void Fail(const std::string& path, const std::string& message) {
    throw SaveJsonError((path.empty() ? std::string("the record") : path) + ": " + message);
  }

 private:
  static std::string Describe(const Json& value) { return value.is_null() ? "null" : value.dump(); }

  // Only a reference, so the JSON must outlive the reader.
  const Json& object_;
  std::string path_;
  std::set<std::string, std::less<>> asked_;
};

Json LevelsJson(const WorldList& worlds) {
  // Starts as an array, so that no worlds are written as [] and not as null; FromJson knows a
  // world list by its being an array.
  Json list = Json::array();
  for (const WorldInfo& world : worlds) {
    Json levels = Json::array();
    for (const LevelInfo& level : world.levels) {
      // A braced list made up only of name and value pairs becomes an object, and ordered_json
      // keeps the members in the order given here.
      levels.push_back({{"name", level.name}, {"countStars", level.countStars}, {"isOpen", level.isOpen}});
    }
    list.push_back({{"name", world.name}, {"isOpen", world.isOpen}, {"levels", std::move(levels)}});
  }
  return list;
}

Json SavesJson(const SavesCollection& saves) {
  // The names must match those in SavesFromJson exactly, and CountWins is also what FromJson
  // recognizes this record by.
  return {{"CountWins", saves.CountWins}, {"CountDH", saves.CountDH}, {"CountRes", saves.CountRes}};
}

Json OthersJson(const OthersInfo& info) {
  return {{"isSound", info.isSound},
          {"isMusic", info.isMusic},
          {"useControlLeftHand", info.useControlLeftHand},
          {"typeControl", info.typeControl},
          {"quality", info.quality}};
}

LevelInfo LevelFromJson(const Json& json, const std::string& path) {
  MemberReader reader(json, path);
  LevelInfo level(reader.String("name"));
  level.countStars = reader.Int32("countStars");
  level.isOpen = reader.Bool("isOpen");
  reader.CheckNoOthers();
  return level;
}

WorldInfo WorldFromJson(const Json& json, const std::string& path) {
  MemberReader reader(json, path);
  WorldInfo world(reader.String("name"));
  world.isOpen = reader.Bool("isOpen");
  const Json& levels = reader.Array("levels");
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // The index goes into the path, so an error in the second level of the first world reads
    // "[0].levels[1].isOpen: missing".
    world.levels.push_back(LevelFromJson(levels[i], reader.PathOf("levels") + "[" + std::to_string(i) + "]"));
  }
  reader.CheckNoOthers();
  return world;
}

// Relies on FromJson having checked that this is an array; an empty one gives an empty list.
WorldList LevelsFromJson(const Json& json) {
  WorldList worlds;
  for (std::size_t i = 0; i < json.size(); ++i) worlds.push_back(WorldFromJson(json[i], "[" + std::to_string(i) + "]"));
  return worlds;
}

SavesCollection SavesFromJson(const Json& json) {
  MemberReader reader(json, "");
  SavesCollection saves;
  saves.CountWins = reader.Int32("CountWins");
  saves.CountDH = reader.Int32("CountDH");
  saves.CountRes = reader.Int32("CountRes");
  reader.CheckNoOthers();
  return saves;
}

// Any string is accepted for typeControl and quality; only the type is checked.
OthersInfo OthersFromJson(const Json& json) {
  MemberReader reader(json, "");
  OthersInfo info;
  info.isSound = reader.Bool("isSound");
  info.isMusic = reader.Bool("isMusic");
  info.useControlLeftHand = reader.Bool("useControlLeftHand");
  info.typeControl = reader.String("typeControl");
  info.quality = reader.String("quality");
  reader.CheckNoOthers();
  return info;
}

}  // namespace

Json SaveJson::Parse(const std::string& text) {
  // Called by the parser as it goes, so text nested too deeply is given up before it is read to
  // its end. The outer list of a world list has depth 0, a world 1, its levels 2, a level 3 and
  // that level's members 4. Returning true keeps every element.
  const Json::parser_callback_t bounded = [](int depth, Json::parse_event_t, Json&) {
    if (depth > kDeepestNesting) {
      throw SaveJsonError("nested deeper than " + std::to_string(kDeepestNesting) + " levels, which no save record is");
    }
    return true;
  };
  try {
    return Json::parse(text, bounded);
  } catch (const Json::parse_error& e) {
    throw SaveJsonError("byte " + std::to_string(e.byte) + ": not JSON (" + e.what() + ")");
  } catch (const Json::out_of_range& e) {
    throw SaveJsonError(std::string("a number out of range (") + e.what() + ")");
  }
}

Json SaveJson::ToJson(const SaveFileFormat::Record& record) {
  struct ToJsonOf {
    Json operator()(const WorldList& worlds) const { return LevelsJson(worlds); }
    Json operator()(const SavesCollection& saves) const { return SavesJson(saves); }
    Json operator()(const OthersInfo& info) const { return OthersJson(info); }
  };
  return std::visit(ToJsonOf{}, record);
}

// One telling member decides the kind, and the reader then checks the rest. An object with both
// CountWins and isSound is read as resources, and fails because isSound is not a member of those.
SaveFileFormat::Record SaveJson::FromJson(const Json& json) {
  if (json.is_array()) return LevelsFromJson(json);
  if (json.is_object() && json.contains("CountWins")) return SavesFromJson(json);
  if (json.is_object() && json.contains("isSound")) return OthersFromJson(json);
  MemberReader::Fail("", "expected a list of worlds, resources (CountWins, CountDH, CountRes) or settings (isSound, isMusic, "
                         "useControlLeftHand, typeControl, quality)");
}

}  // namespace grombolt
