/*
 * Turns a scene or template document into live objects in two passes. The first walks the JSON
 * depth first, making each object or cloning its template, then applying settings, components,
 * overrides and children in that order. Fields that name other objects are queued meanwhile, and
 * the second pass looks them up once the whole tree exists. The current path and field are kept as
 * shared state so that queued references can still report where they came from. A failure in
 * either pass removes what was built before the error goes on to the caller.
 */
#include "engine/ContentReader.h"

#include <set>

#include "engine/ComponentRegistry.h"
#include "engine/ContentError.h"
#include "engine/ObjectCloner.h"
#include "engine/TemplateLibrary.h"
#include "engine/World.h"

namespace grombolt {
namespace {

using nlohmann::json;

// The full list of accepted keys. ReadObject refuses others, so a misspelt "postion" is an error
// instead of a setting that silently does nothing.
const std::set<std::string>& ObjectKeys() {
  static const std::set<std::string> keys{"name",  "tag",        "layer",    "active",   "position",
                                          "rotation", "scale",   "components", "children", "template",
                                          "override"};
  return keys;
}

// Sets a string for the length of a scope and puts the old value back on exit, also when an
// exception unwinds. Nested guards on one slot therefore restore in reverse order.
class ReaderContextGuard {
 public:
  ReaderContextGuard(std::string& slot, std::string value) : slot_(slot), saved_(std::move(slot)) {
    slot_ = std::move(value);
  }
  ~ReaderContextGuard() { slot_ = std::move(saved_); }
  ReaderContextGuard(const ReaderContextGuard&) = delete;
  ReaderContextGuard& operator=(const ReaderContextGuard&) = delete;

 private:
  std::string& slot_;
  std::string saved_;
};

}  // namespace

ContentReader::ContentReader(World& world, std::string file) : world_(world), file_(std::move(file)) {}

const ProjectSettings& ContentReader::project() const { return world_.project(); }

void ContentReader::Fail(const std::string& path, const std::string& field, const std::string& problem) const {
  throw ContentError(file_, path, field, problem);
}

void ContentReader::ReadScene(const json& document, SceneInstance& scene) {
  // Set before reading, because MakeObject passes it on for each object it creates.
  scene_ = &scene;
  // These checks stay outside the try block: nothing has been built yet, so there is nothing to
  // discard.
  if (!document.is_object() || !document.contains("objects") || !document.at("objects").is_array()) {
    Fail("", "objects", "a scene holds {\"objects\": [...]}");
  }
  for (const auto& [key, value] : document.items()) {
    if (key != "objects") Fail("", key, "unknown scene setting");
  }
  try {
    for (const json& entry : document.at("objects")) ReadObject(entry, nullptr, "", 1);
    // Runs after all the objects are read, so a field may name an object that appears later in the
    // document.
    ResolveReferences();
  } catch (...) {
    Discard();
    throw;
  }
}

Object& ContentReader::ReadTemplate(const json& document) {
  // Decides both how MakeObject creates objects and how Discard removes them, so it must be set
  // before the first object is made.
  prototype_ = true;
  try {
    Object& root = ReadObject(document, nullptr, "", 1);
    ResolveReferences();
    return root;
  } catch (...) {
    Discard();
    throw;
  }
}

// A half-built document leaves nothing behind.
void ContentReader::Discard() {
  // Takes the list out of the member first, so the reader no longer holds pointers to objects that
  // are about to go.
  std::vector<Object*> built = std::move(roots_);
  roots_.clear();
  if (prototype_) {
    for (Object* root : built) world_.DiscardPrototype(*root);
  } else {
    world_.DestroyNow(built);
  }
}

// Builds one entry and, through recursion, its children. `parent` is null for a root, and `depth`
// counts from 1 there. Paths join names with a slash: "Gun" under "Tank/Turret" becomes
// "Tank/Turret/Gun", which is what errors report.
Object& ContentReader::ReadObject(const json& entry, Transform* parent, const std::string& parentPath, int depth) {
  if (!entry.is_object()) Fail(parentPath, "", "an object entry must be a JSON object");
  bool instance = entry.contains("template");
  if (!instance && (!entry.contains("name") || !entry.at("name").is_string())) {
    Fail(parentPath, "name", "every object needs a name");
  }
  std::string name = entry.contains("name") && entry.at("name").is_string() ? entry.at("name").get<std::string>() : "";
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  for (const auto& [key, value] : entry.items()) {
    if (!ObjectKeys().count(key)) Fail(path, key, "unknown object setting");
  }
  Object& object = MakeObject(entry, parent, path);
  // Recorded at once, so that Discard also finds a root whose settings or components fail below.
  if (!parent) roots_.push_back(&object);
  // An instance given no name of its own keeps its template's.
  if (name.empty()) path = parentPath.empty() ? object.name() : parentPath + "/" + object.name();
  ApplySettings(entry, object, path);
  if (entry.contains("components")) {
    if (!entry.at("components").is_array()) Fail(path, "components", "expected a list of components");
    for (const json& component : entry.at("components")) ReadComponent(component, object, path);
  }
  // Comes before the entry's own children are added, so an override path reaches only descendants
  // that came with the template.
  if (entry.contains("override")) ApplyOverrides(entry.at("override"), object, path);
  if (entry.contains("children")) {
    if (!entry.at("children").is_array()) Fail(path, "children", "expected a list of objects");
    // With a limit of 64, an object at level 64 may carry an empty list but no child.
    if (depth == kMaxDepth && !entry.at("children").empty()) {
      Fail(path, "children", "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    for (const json& child : entry.at("children")) ReadObject(child, &object.transform(), path, depth + 1);
  }
  return object;
}

Object& ContentReader::MakeObject(const json& entry, Transform* parent, const std::string& path) {
  if (!entry.contains("template")) {
    // ReadObject has already checked that an entry without a template has a string name.
    return world_.CreateObjectIn(entry.at("name").get<std::string>(), parent, scene_, prototype_);
  }
  if (entry.contains("components")) Fail(path, "components", "a template instance changes fields with \"override\"");
  Template source;
  {
    ReaderContextGuard field(currentField_, "template");
    if (!entry.at("template").is_string()) Fail(path, "template", "expected a template path");
    try {
      source = world_.templates().Get(entry.at("template").get<std::string>(), TemplateSource::Templates);
    } catch (const ContentError& e) {
      // Reports the failure at the instance that asked for the template; the text of the inner
      // error is kept as the problem.
      Fail(path, "template", e.what());
    }
  }
  return ObjectCloner::Clone(world_, *source.root(), parent, scene_, prototype_);
}

void ContentReader::ApplySettings(const json& entry, Object& object, const std::string& path) {
  ReaderContextGuard where(currentPath_, path);
  // Returns false and leaves `value` alone when the key is absent, so the setters below run only
  // for keys the entry has. An instance thus keeps its template's values for the rest.
  auto read = [&](const char* key, auto& value) {
    if (!entry.contains(key)) return false;
    ReaderContextGuard field(currentField_, key);
    try {
      FieldCodec<std::decay_t<decltype(value)>>::Read(entry.at(key), value, *this);
    } catch (const FieldError& e) {
      Fail(path, key, e.what());
    }
    return true;
  };
  std::string text;
  if (read("name", text)) object.SetName(text);
  if (read("tag", text)) {
    if (!project().HasTag(text)) Fail(path, "tag", "unknown tag \"" + text + "\" (add it to project.json)");
    object.SetTag(text);
  }
  if (read("layer", text)) {
    int layer = project().LayerIndex(text);
    if (layer < 0) Fail(path, "layer", "unknown layer \"" + text + "\" (add it to project.json)");
    object.SetLayer(layer);
  }
  bool active = true;
  if (read("active", active)) object.SetActive(active);
  Vector3 vector;
  if (read("position", vector)) object.transform().SetLocalPosition(vector);
  if (read("scale", vector)) object.transform().SetLocalScale(vector);
  Quaternion rotation;
  if (read("rotation", rotation)) object.transform().SetLocalRotation(rotation);
}

void ContentReader::ReadComponent(const json& entry, Object& object, const std::string& path) {
  if (!entry.is_object() || !entry.contains("kind") || !entry.at("kind").is_string()) {
    Fail(path, "components", "each component needs a \"kind\"");
  }
  std::string kindName = entry.at("kind").get<std::string>();
  const ComponentKind* kind = world_.registry().Find(kindName);
  if (!kind) Fail(path, "kind", "unknown component kind \"" + kindName + "\"");
  auto component = kind->Create();
  Component& made = *component;
  // Attached before its fields are read, so that the object owns it if a field fails. `made` stays
  // valid because only the owning pointer moves.
  object.Attach(std::move(component));
  ReadFields(entry, made, *kind, path);
}

// Serves both new components and overrides. Only the keys present are written, so other fields
// keep their defaults or the template's values.
void ContentReader::ReadFields(const json& fields, Component& component, const ComponentKind& kind,
                               const std::string& path) {
  ReaderContextGuard where(currentPath_, path);
  for (const auto& [key, value] : fields.items()) {
    if (key == "kind") continue;
    ReaderContextGuard field(currentField_, key);
    if (key == "enabled") {
      if (!value.is_boolean()) Fail(path, key, "expected true or false");
      // Written directly, without going through SetEnabled.
      component.enabled_ = value.get<bool>();
      continue;
    }
    const FieldInfo* info = kind.FindField(key);
    if (!info) Fail(path, key, "the component kind \"" + kind.name() + "\" has no such field");
    try {
      info->read(component, value, *this);
    } catch (const FieldError& e) {
      Fail(path, key, e.what());
    } catch (const json::exception& e) {
      Fail(path, key, e.what());
    }
  }
}

// A key "Kind" changes the instance's own component; "Child/Path/Kind" the component of the
// descendant at that path below the instance (the template's children keep their names).
void ContentReader::ApplyOverrides(const json& overrides, Object& object, const std::string& path) {
  if (!overrides.is_object()) Fail(path, "override", "expected {\"Kind\": {fields}}");
  for (const auto& [key, fields] : overrides.items()) {
    // Splits at the last slash: "Turret/Gun/HeroTank" gives the child path "Turret/Gun" and the
    // kind "HeroTank". Without a slash the child path is empty and the whole key is the kind.
    std::size_t slash = key.rfind('/');
    std::string childPath = slash == std::string::npos ? "" : key.substr(0, slash);
    std::string kindName = slash == std::string::npos ? key : key.substr(slash + 1);
    Transform* found = object.transform().Find(childPath);
    if (!found) Fail(path, key, "the instance has no child \"" + childPath + "\"");
    Object& owner = found->object();
    const ComponentKind* kind = world_.registry().Find(kindName);
    Component* target = nullptr;
    for (const auto& c : owner.components()) {
      // Comparing pointers is enough, since the registry keeps one kind per type. If several
      // components match, the last one is changed.
      if (c->kind() == kind) target = c.get();
    }
    if (!kind || !target) {
      Fail(path, key, (childPath.empty() ? "the object" : "its child \"" + childPath + "\"") +
                          " has no component \"" + kindName + "\"");
    }
    if (!fields.is_object()) Fail(path, key, "expected the fields to change");
    ReadFields(fields, *target, *kind, childPath.empty() ? path : path + "/" + childPath);
  }
}

Template ContentReader::ResolveTemplate(const std::string& path, TemplateSource source) {
  try {
    return world_.templates().Get(path, source);
  } catch (const ContentError& e) {
    // Rethrown as a FieldError, because ReadFields catches that type and adds the path and field
    // of the value being read.
    throw FieldError(e.what());
  }
}

// Copies the current path and field, since the guards will have restored both by the time the
// reference is resolved.
void ContentReader::ResolveLater(const std::string& path, std::function<void(Object&)> assign) {
  pending_.push_back({path, std::move(assign), currentPath_, currentField_});
}

void ContentReader::ResolveReferences() {
  for (auto& reference : pending_) {
    Object* target = FindByPath(reference.targetPath);
    if (!target) Fail(reference.ownerPath, reference.field, "no object at \"" + reference.targetPath + "\"");
    try {
      // `assign` must not call ResolveLater: growing `pending_` here would invalidate the loop.
      reference.assign(*target);
    } catch (const FieldError& e) {
      Fail(reference.ownerPath, reference.field, e.what());
    }
  }
  pending_.clear();
}

// Splits at the first slash: "Tank/Turret/Gun" looks for "Turret/Gun" below a root named "Tank".
// Only this document's roots are searched. If roots share a name, the search goes on past one that
// lacks the rest of the path, and the first full match wins.
Object* ContentReader::FindByPath(const std::string& path) const {
  std::size_t slash = path.find('/');
  std::string rootName = path.substr(0, slash);
  std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  for (Object* root : roots_) {
    if (root->name() != rootName) continue;
    if (Transform* found = root->transform().Find(rest)) return &found->object();
  }
  return nullptr;
}

}  // namespace grombolt
