/*
 * Converts the world list, SavesCollection and OthersInfo to and from bytes through a graph of
 * nrbf values. Writing builds the graph from the record and serialises it; reading parses the
 * bytes into a graph, then copies the members out by name. Parse and schema errors both leave as
 * SaveFormatError, the type SaveFile::Read treats as damage. ReadAny chooses the conversion from
 * the root object's class name.
 */
#include "game/campaign/SaveFileFormat.h"

#include <functional>
#include <string_view>

#include "platform/nrbf.h"

namespace grombolt {

// Must stay above kLevelType and kWorldType, whose initialisers use it: objects in one source file
// are initialised in the order of their definitions.
const std::string SaveFileFormat::kLibrary = "GameData, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

namespace {

const nrbf::ClassType kLevelType{"LevelInfo", SaveFileFormat::kLibrary};
const nrbf::ClassType kWorldType{"WorldInfo", SaveFileFormat::kLibrary};

nrbf::Value LevelGraph(const LevelInfo& level) {
  auto object = nrbf::MakeObject(kLevelType.name, kLevelType.library);
  // LevelFromGraph looks members up by these same names, so a rename has to be made in both
  // places, and files already saved keep the old name.
  object->AddString("name", level.name).Add("countStars", level.countStars).Add("isOpen", level.isOpen);
  return object;
}

nrbf::Value WorldGraph(const WorldInfo& world) {
  // The item type goes to MakeList separately from the items, so a world without levels still
  // states what its list holds.
  std::vector<nrbf::Value> levels;
  for (const LevelInfo& level : world.levels) levels.push_back(LevelGraph(level));
  auto object = nrbf::MakeObject(kWorldType.name, kWorldType.library);
  object->AddString("name", world.name)
      .AddObject("levels", nrbf::MakeList(kLevelType, std::move(levels)))
      .Add("isOpen", world.isOpen);
  return object;
}

nrbf::Value SavesGraph(const SavesCollection& saves) {
  auto object = nrbf::MakeObject("SavesCollection", SaveFileFormat::kLibrary);
  object->Add("CountWins", saves.CountWins).Add("CountDH", saves.CountDH).Add("CountRes", saves.CountRes);
  return object;
}

nrbf::Value OthersGraph(const OthersInfo& info) {
  auto object = nrbf::MakeObject("OthersInfo", SaveFileFormat::kLibrary);
  object->Add("isSound", info.isSound)
      .Add("isMusic", info.isMusic)
      .Add("useControlLeftHand", info.useControlLeftHand)
      .AddString("typeControl", info.typeControl)
      .AddString("quality", info.quality);
  return object;
}

// Runs `read` and puts `where` in front of the message of the schema error it throws, so the
// message leads from the root to the member that was wrong.
template <class Read>
auto Within(const std::string& where, Read read) -> decltype(read()) {
  try {
    return read();
  } catch (const nrbf::SchemaError& error) {
    // The innermost Within meets the schema error and ends the path with a colon before the
    // reason.
    throw SaveFormatError(where + ": " + error.what());
  } catch (const SaveFormatError& error) {
    // The message already begins with an inner piece of path, so the pieces join without a
    // separator. A bad member in the third level of the second world gives "[1].levels[2]: "
    // followed by the reason.
    throw SaveFormatError(where + error.what());
  }
}

// Adds no path of its own: the caller's Within puts the level's index in front of a schema error
// thrown here.
LevelInfo LevelFromGraph(const nrbf::Value& value) {
  const nrbf::ClassObject& object = value.AsObject(kLevelType.name);
  LevelInfo level(object.GetString("name"));
  level.countStars = object.Get<std::int32_t>("countStars");
  level.isOpen = object.Get<bool>("isOpen");
  return level;
}

WorldInfo WorldFromGraph(const nrbf::Value& value) {
  const nrbf::ClassObject& object = value.AsObject(kWorldType.name);
  WorldInfo world(object.GetString("name"));
  // The member lookup sits inside Within too, so an error in finding "levels" is reported under
  // ".levels" just like one in its items.
  const auto levels = Within(".levels", [&] { return nrbf::ListItems(object.Get("levels")); });
  for (std::size_t i = 0; i < levels.size(); ++i) {
    world.levels.push_back(Within(".levels[" + std::to_string(i) + "]", [&] { return LevelFromGraph(levels[i]); }));
  }
  world.isOpen = object.Get<bool>("isOpen");
  return world;
}

WorldList LevelsFromGraph(const nrbf::Value& root) {
  WorldList worlds;
  // Only an error in the list itself starts with "root"; one inside a world starts with that
  // world's index, counted from zero.
  const auto items = Within("root", [&] { return nrbf::ListItems(root); });
  for (std::size_t i = 0; i < items.size(); ++i) {
    worlds.push_back(Within("[" + std::to_string(i) + "]", [&] { return WorldFromGraph(items[i]); }));
  }
  return worlds;
}

SavesCollection SavesFromGraph(const nrbf::Value& root) {
  // The record is filled locally and returned after all three counters were read, so a caller gets
  // a complete record or an exception.
  return Within("root", [&] {
    const nrbf::ClassObject& object = root.AsObject("SavesCollection");
    SavesCollection saves;
    saves.CountWins = object.Get<std::int32_t>("CountWins");
    saves.CountDH = object.Get<std::int32_t>("CountDH");
    saves.CountRes = object.Get<std::int32_t>("CountRes");
    return saves;
  });
}

OthersInfo OthersFromGraph(const nrbf::Value& root) {
  return Within("root", [&] {
    const nrbf::ClassObject& object = root.AsObject("OthersInfo");
    // Each field is taken from the graph; this code does not fall back to the defaults the new
    // record starts with.
    OthersInfo info;
    info.isSound = object.Get<bool>("isSound");
    info.isMusic = object.Get<bool>("isMusic");
    info.useControlLeftHand = object.Get<bool>("useControlLeftHand");
    info.typeControl = object.GetString("typeControl");
    info.quality = object.GetString("quality");
    return info;
  });
}

nrbf::Value ReadGraph(std::span<const std::uint8_t> bytes) {
  nrbf::ReadResult result = nrbf::Read(bytes);
  // Malformed bytes come back as a failed result, not as an exception, so they are turned into the
  // error that callers handle.
  if (!result) throw SaveFormatError(result.error().Describe());
  return result.value();
}

bool IsWorldList(const nrbf::ClassObject& root) {
  // Another writer may record the list's items in a library of its own name.
  const std::string prefix = "System.Collections.Generic.List`1[[" + kWorldType.name + ",";
  // The prefix ends with the comma after the class name, which leaves the library open but still
  // rejects a longer name such as "WorldInfoOld".
  return root.IsSystemClass() && root.name().starts_with(prefix);
}

}  // namespace

std::vector<std::uint8_t> SaveFileFormat::Write(const WorldList& worlds) {
  std::vector<nrbf::Value> items;
  for (const WorldInfo& world : worlds) items.push_back(WorldGraph(world));
  return nrbf::Write(nrbf::MakeList(kWorldType, std::move(items)));
}

std::vector<std::uint8_t> SaveFileFormat::Write(const SavesCollection& saves) { return nrbf::Write(SavesGraph(saves)); }

std::vector<std::uint8_t> SaveFileFormat::Write(const OthersInfo& info) { return nrbf::Write(OthersGraph(info)); }

std::vector<std::uint8_t> SaveFileFormat::Write(const Record& record) {
  // The type held selects the overload. A new alternative in Record needs a Write of its own:
  // without one the value could convert back to Record and call this function again without end.
  return std::visit([](const auto& held) { return Write(held); }, record);
}

WorldList SaveFileFormat::ReadLevels(std::span<const std::uint8_t> bytes) { return LevelsFromGraph(ReadGraph(bytes)); }

SavesCollection SaveFileFormat::ReadSaves(std::span<const std::uint8_t> bytes) { return SavesFromGraph(ReadGraph(bytes)); }

OthersInfo SaveFileFormat::ReadOthers(std::span<const std::uint8_t> bytes) { return OthersFromGraph(ReadGraph(bytes)); }

SaveFileFormat::Record SaveFileFormat::ReadAny(std::span<const std::uint8_t> bytes) {
  const nrbf::Value root = ReadGraph(bytes);
  // Checked before AsObject so that the message can describe what stood at the root instead.
  if (!root.IsObject()) throw SaveFormatError("root: expected a save record, found " + root.Describe());
  const nrbf::ClassObject& object = root.AsObject();
  if (object.name() == "SavesCollection") return SavesFromGraph(root);
  if (object.name() == "OthersInfo") return OthersFromGraph(root);
  // The item type is part of the list's class name, so an empty world list is recognised without
  // looking at its items.
  if (IsWorldList(object)) return LevelsFromGraph(root);
  throw SaveFormatError("root: expected a list of WorldInfo, SavesCollection or OthersInfo, found " + root.Describe());
}

}  // namespace grombolt
