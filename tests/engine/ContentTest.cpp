/*
 * Checks how JSON content becomes objects in a world and how bad content is refused. Scenes come
 * either from the test project by name or from text parsed in place and handed to a ContentReader,
 * and the tests then find the resulting objects by path and look at their Gadget fields. Other
 * tests copy object trees by spawning or cloning and check which references follow the copy. The
 * refusal half is a table of broken documents run through one parameterized test, which expects a
 * ContentError giving file, object path, field and problem, and a world with no more objects than
 * before.
 */
#include <fstream>

#include "EngineTest.h"
#include "engine/ContentReader.h"
#include "engine/JsonFile.h"
#include "engine/SceneManager.h"
#include "engine/TemplateLibrary.h"

namespace grombolt::test {
namespace {

class ContentTest : public EngineTest {};

// Both references must resolve to live objects: `target` to another object of the scene, and
// `partner` to a component two levels down in the tank's own tree.
TEST_F(ContentTest, SceneFieldsAndReferencesAreRead) {
  world->scenes().LoadNow("Arena");
  Object* tank = world->Find("Tank");
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(tank->tag(), "Hero");
  EXPECT_EQ(tank->layer(), 8);
  EXPECT_NEAR(tank->transform().yaw(), 90, 1e-3);
  Gadget* gadget = tank->GetComponent<Gadget>();
  EXPECT_EQ(gadget->target.get(), world->Find("Ground"));
  EXPECT_EQ(gadget->partner.get(), world->Find("Tank/Turret/Gun")->GetComponent<Gadget>());
  EXPECT_EQ(gadget->partner->count, 3);
}

// The instance mixes two sources. `count` and `target` show scene values, with `target` reaching
// an object outside the instance, while `partner` must lead to this instance's own Rotor and not
// to the one in the template.
TEST_F(ContentTest, TemplateInstanceTakesOverridesAndKeepsItsInnerReferences) {
  world->scenes().LoadNow("Arena");
  Object* enemy = world->Find("Enemy");
  ASSERT_NE(enemy, nullptr);
  Gadget* gadget = enemy->GetComponent<Gadget>();
  EXPECT_EQ(gadget->count, 9);
  EXPECT_EQ(gadget->target.get(), world->Find("Tank"));
  EXPECT_EQ(gadget->partner.get(), world->Find("Enemy/Rotor")->GetComponent<Gadget>());
  EXPECT_EQ(enemy->tag(), "Enemy");
  EXPECT_NEAR(enemy->transform().position().x, 5, 1e-5);
}

// An override key is a component kind, optionally after a path to a descendant: "Gadget" sets the
// root's count to 9, and "Rotor/Gadget" sets the child's count to 7 and points its target at a
// scene object. "Right" uses the same template without overrides, so its Rotor still having count
// 2 shows that the values written for "Left" did not leak into the template.
TEST_F(ContentTest, OverridesReachTheInstancesDescendantsByPath) {
  const char* text = R"({"objects": [{"name": "Pad"},
      {"name": "Left", "template": "Things/Drone", "override": {
          "Gadget": {"count": 9}, "Rotor/Gadget": {"count": 7, "target": {"object": "Pad"}}}},
      {"name": "Right", "template": "Things/Drone"}]})";
  World::CreationBatch batch(*world);
  // No file of this name is read, since the text is already parsed; the name is what an error
  // would give as its file, as BadContentTest checks.
  ContentReader(*world, "inline.json").ReadScene(Json::parse(text), *world->scenes().activeScene());
  Gadget* rotor = world->Find("Left/Rotor")->GetComponent<Gadget>();
  EXPECT_EQ(world->Find("Left")->GetComponent<Gadget>()->count, 9);
  EXPECT_EQ(rotor->count, 7);
  EXPECT_EQ(rotor->target.get(), world->Find("Pad"));
  EXPECT_EQ(rotor->partner.get(), world->Find("Left")->GetComponent<Gadget>()) << "fields not overridden keep the template's values";
  EXPECT_EQ(world->Find("Right/Rotor")->GetComponent<Gadget>()->count, 2) << "the template itself is unchanged";
}

// The template's references form a loop, root to rotor and back, plus a list holding both. Every
// one of them must lead into the same copy; a reference left pointing at the template or at the
// other copy fails here.
TEST_F(ContentTest, SpawnedCopiesPointInsideThemselves) {
  Template drone = world->templates().Get("Things/Drone", TemplateSource::Templates);
  Object* first = world->Spawn(drone, {1, 0, 0}, Quaternion::identity());
  Object* second = world->Spawn(drone, {2, 0, 0}, Quaternion::Euler(0, 90, 0));
  ASSERT_TRUE(first && second);
  for (Object* copy : {first, second}) {
    Gadget* root = copy->GetComponent<Gadget>();
    Object* rotor = &copy->transform().Find("Rotor")->object();
    EXPECT_EQ(root->target.get(), rotor);
    EXPECT_EQ(root->partner.get(), rotor->GetComponent<Gadget>());
    EXPECT_EQ(rotor->GetComponent<Gadget>()->partner.get(), root);
    ASSERT_EQ(root->targets.size(), 2u);
    EXPECT_EQ(root->targets[0].get(), copy);
    EXPECT_EQ(root->targets[1].get(), rotor);
    // Both copies are spawned at height 0 and the second is turned only about the vertical axis,
    // so the rotor's height is 1 in each.
    EXPECT_NEAR(rotor->transform().position().y, 1, 1e-5);
  }
  EXPECT_NEAR(second->transform().yaw(), 90, 1e-3);
  // Two copies with a Gadget on the root and one on the rotor make 2 x 2 = 4; finding the
  // template's pair as well would give 6.
  EXPECT_EQ(world->FindAll<Gadget>().size(), 4u) << "the template's own tree is never found";
}

// The counterpart of the spawning test: a reference to an object outside the cloned tree must stay
// on that same object, while plain values are copied into a separate component.
TEST_F(ContentTest, CloneKeepsReferencesThatLeaveTheTree) {
  Object& outside = world->CreateObject("Outside");
  Object& original = world->CreateObject("Original");
  Gadget& gadget = original.AddComponent<Gadget>();
  gadget.target = &outside;
  gadget.numbers = {1, 2, 3};
  gadget.mode = Gadget::Mode::Busy;
  Object& copy = world->Clone(original);
  Gadget* copied = copy.GetComponent<Gadget>();
  EXPECT_NE(copied, &gadget);
  EXPECT_EQ(copied->target.get(), &outside);
  EXPECT_EQ(copied->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(copied->mode, Gadget::Mode::Busy);
}

TEST_F(ContentTest, MethodsAreCalledByNameWithTheirArguments) {
  Gadget& gadget = world->CreateObject("Target").AddComponent<Gadget>();
  const ComponentKind* kind = gadget.kind();
  ASSERT_NE(kind, nullptr);
  // Arguments travel as a JSON array in parameter order, here the number 2 and then the reason.
  kind->FindMethod("Poke")->invoke(gadget, Json::array({2, "test"}));
  EXPECT_EQ(gadget.pokes, 2);
  EXPECT_EQ(gadget.lastReason, "test");
  // Too few arguments and an argument of the wrong type both end in a FieldError, so a bad call
  // cannot pass quietly with defaults.
  EXPECT_THROW(kind->FindMethod("Poke")->invoke(gadget, Json::array({2})), FieldError);
  EXPECT_THROW(kind->FindMethod("Poke")->invoke(gadget, Json::array({"two", "x"})), FieldError);
  // A method without parameters accepts a JSON null in place of an empty array.
  kind->FindMethod("Reset")->invoke(gadget, nullptr);
  EXPECT_EQ(gadget.pokes, 0);
  // Looking up an unknown name gives null and does not throw, so callers have to check before they
  // invoke.
  EXPECT_EQ(kind->FindMethod("Missing"), nullptr);
}

TEST_F(ContentTest, EveryFieldTypeReads) {
  const char* text = R"({"objects": [{"name": "All", "components": [{"kind": "Gadget",
      "count": -4, "speed": 2.5, "armed": true, "title": "hi", "offset": [1, 2, 3], "tint": [1, 0, 0],
      "mode": "Busy", "mask": ["Hero", "Enemy"], "prefab": {"resource": "Prefabs/Blast"}, "numbers": [5, 6],
      "enabled": false}]}]})";
  World::CreationBatch batch(*world);
  ContentReader(*world, "inline.json").ReadScene(Json::parse(text), *world->scenes().activeScene());
  Gadget* g = world->Find("All")->GetComponent<Gadget>();
  EXPECT_EQ(g->count, -4);
  EXPECT_FLOAT_EQ(g->speed, 2.5f);
  EXPECT_TRUE(g->armed);
  EXPECT_EQ(g->title, "hi");
  EXPECT_EQ(g->offset, (Vector3{1, 2, 3}));
  // Three numbers are enough for a colour; the fourth component then becomes 1.
  EXPECT_EQ(g->tint, (Color{1, 0, 0, 1}));
  EXPECT_EQ(g->mode, Gadget::Mode::Busy);
  // Names in a mask are layer names, and each sets the bit of its index: layers 8 and 9 give 256 +
  // 512 = 768.
  EXPECT_EQ(g->mask.bits, (1u << 8) | (1u << 9));
  EXPECT_EQ(g->prefab.path(), "Prefabs/Blast");
  EXPECT_EQ(g->numbers, (std::vector<int>{5, 6}));
  EXPECT_FALSE(g->isEnabled());
}

// One row of the table. `name` becomes part of the test's name through CaseName, so it has to be
// unique and made of letters, digits and underscores. `objectPath` and `field` must match the
// error exactly, while `problem` need only occur somewhere in its text.
struct BadContent {
  const char* name;
  std::string document;
  std::string objectPath;
  const char* field;
  const char* problem;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadContent. It keeps output down to the row's name, where some documents run to hundreds of
// thousands of characters.
void PrintTo(const BadContent& c, std::ostream* out) { *out << c.name; }

class BadContentTest : public EngineTest, public ::testing::WithParamInterface<BadContent> {};

TEST_P(BadContentTest, NamesTheFileObjectAndField) {
  const BadContent& c = GetParam();
  std::size_t before = world->objectCount();
  try {
    // Declared inside the try block so that unwinding closes the batch before the handler runs and
    // before the world is stepped below.
    World::CreationBatch batch(*world);
    ContentReader(*world, "level.json").ReadScene(Json::parse(c.document), *world->scenes().activeScene());
    FAIL() << "accepted bad content";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "level.json");
    EXPECT_EQ(e.objectPath(), c.objectPath);
    EXPECT_EQ(e.field(), c.field);
    EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
  }
  // The count is compared after a full step, so it covers what remains once a frame has run, not
  // the moment of the throw.
  world->Step(0.02);
  EXPECT_EQ(world->objectCount(), before) << "a failed document leaves nothing behind";
}

// Puts `fields` into object B, the only child of A, which is why most rows expect the path "A/B".
// The pieces are joined as adjacent string literals, so the argument must itself be a literal;
// text built at run time goes in through With and an "@" placeholder.
#define OBJ(fields) R"({"objects": [{"name": "A", "children": [{"name": "B", )" fields "}]}]}"

// `text` with `value` in place of its "@".
std::string With(std::string text, const std::string& value) { return text.replace(text.find('@'), 1, value); }

// All openings come first and then all closings: Nested(3, "[", "]") gives "[[[]]]".
std::string Nested(int depth, const std::string& open, const std::string& close) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

// Objects named "D", each the only child of the one before.
std::string Chain(int depth) { return R"({"objects": [)" + Nested(depth, R"({"name": "D", "children": [)", "]}") + "]}"; }

// Path of the object at the given depth, counting the outermost as 1: ChainPath(3) is "D/D/D".
// With kMaxDepth it names the deepest object the reader accepts, whose "children" is the field
// refused.
std::string ChainPath(int depth) {
  std::string path = "D";
  for (int i = 1; i < depth; ++i) path += "/D";
  return path;
}

// Lies under the resources folder, so the rows using it expect a complaint about where the path
// leads and not that the file cannot be opened.
const std::string kOutsideTemplates = std::string(TEST_CONTENT_DIR) + "/resources/Prefabs/Blast";
// Where an error is placed depends on the mistake. An override key whose child or component is
// missing is reported at the instance, "A/B", with the whole key as field; a bad field inside an
// existing child is reported at "A/B/Rotor". List items count from 0, so "x" in [1, "x"] is item
// 1. The mask 4294967296 is 2^32, the first value that does not fit 32 bits. The rows with 20000
// objects or 200000 brackets must also end in an ordinary ContentError and not exhaust the stack.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadContentTest,
    ::testing::Values(
        BadContent{"unknown_kind", OBJ(R"("components": [{"kind": "Nope"}])"), "A/B", "kind", "unknown component kind"},
        BadContent{"unknown_field", OBJ(R"("components": [{"kind": "Gadget", "spede": 1}])"), "A/B", "spede", "no such field"},
        BadContent{"wrong_type", OBJ(R"("components": [{"kind": "Gadget", "count": "three"}])"), "A/B", "count",
                   "expected a whole number"},
        BadContent{"fraction_for_int", OBJ(R"("components": [{"kind": "Gadget", "count": 1.5}])"), "A/B", "count",
                   "whole number"},
        BadContent{"short_vector", OBJ(R"("components": [{"kind": "Gadget", "offset": [1, 2]}])"), "A/B", "offset",
                   "[x, y, z]"},
        BadContent{"bad_enum", OBJ(R"("components": [{"kind": "Gadget", "mode": "Sleepy"}])"), "A/B", "mode",
                   "one of Idle, Busy"},
        BadContent{"bad_list_item", OBJ(R"("components": [{"kind": "Gadget", "numbers": [1, "x"]}])"), "A/B",
                   "numbers", "item 1"},
        BadContent{"broken_reference", OBJ(R"("components": [{"kind": "Gadget", "target": {"object": "A/C"}}])"),
                   "A/B", "target", "no object at \"A/C\""},
        BadContent{"reference_to_missing_component",
                   OBJ(R"("components": [{"kind": "Gadget", "partner": {"object": "A"}}])"), "A/B", "partner",
                   "has no component"},
        BadContent{"missing_template", OBJ(R"("components": [{"kind": "Gadget", "prefab": {"template": "No/Such"}}])"),
                   "A/B", "prefab", "cannot be opened"},
        BadContent{"unknown_tag", OBJ(R"("tag": "Boss")"), "A/B", "tag", "unknown tag"},
        BadContent{"unknown_layer", OBJ(R"("layer": "Lava")"), "A/B", "layer", "unknown layer"},
        BadContent{"unknown_object_key", OBJ(R"("colour": 1)"), "A/B", "colour", "unknown object setting"},
        BadContent{"unknown_layer_in_mask", OBJ(R"("components": [{"kind": "Gadget", "mask": ["Air"]}])"), "A/B",
                   "mask", "unknown layer"},
        BadContent{"instance_of_missing_template", OBJ(R"("template": "Gone")"), "A/B", "template",
                   "cannot be opened"},
        BadContent{"nameless_object", R"({"objects": [{"components": []}]})", "", "name", "needs a name"},
        BadContent{"children_nested_too_deep", Chain(20000), ChainPath(ContentReader::kMaxDepth), "children",
                   "nest deeper than"},
        BadContent{"deeply_nested_enum_value",
                   With(OBJ(R"("components": [{"kind": "Gadget", "mode": @}])"), Nested(200000, "[", "]")), "A/B",
                   "mode", "got a list"},
        BadContent{"deeply_nested_layer_name",
                   With(OBJ(R"("components": [{"kind": "Gadget", "mask": [@]}])"), Nested(200000, "[", "]")), "A/B",
                   "mask", "unknown layer"},
        BadContent{"mask_beyond_32_bits", OBJ(R"("components": [{"kind": "Gadget", "mask": 4294967296}])"), "A/B",
                   "mask", "32 bits"},
        BadContent{"absolute_template_path", With(OBJ(R"("template": "@")"), kOutsideTemplates), "A/B", "template",
                   "must name a file inside"},
        BadContent{"absolute_prefab_path",
                   With(OBJ(R"("components": [{"kind": "Gadget", "prefab": {"template": "@"}}])"), kOutsideTemplates),
                   "A/B", "prefab", "must name a file inside"},
        BadContent{"prefab_path_out_of_its_folder",
                   OBJ(R"("components": [{"kind": "Gadget", "prefab": {"template": "Things/../../resources/Prefabs/Blast"}}])"),
                   "A/B", "prefab", "must name a file inside"},
        BadContent{"override_of_missing_child",
                   OBJ(R"("template": "Things/Drone", "override": {"Rotor/Blade/Gadget": {"count": 1}})"), "A/B",
                   "Rotor/Blade/Gadget", "no child \"Rotor/Blade\""},
        BadContent{"override_of_missing_child_component",
                   OBJ(R"("template": "Things/Drone", "override": {"Rotor/Recorder": {"label": "x"}})"), "A/B",
                   "Rotor/Recorder", "child \"Rotor\" has no component \"Recorder\""},
        BadContent{"override_of_missing_root_component",
                   OBJ(R"("template": "Things/Drone", "override": {"Recorder": {"label": "x"}})"), "A/B",
                   "Recorder", "the object has no component"},
        BadContent{"override_of_unknown_child_field",
                   OBJ(R"("template": "Things/Drone", "override": {"Rotor/Gadget": {"spede": 1}})"), "A/B/Rotor",
                   "spede", "no such field"},
        BadContent{"not_a_scene", R"({"things": []})", "", "objects", "a scene holds"}),
    CaseName{});
#undef OBJ

TEST_F(ContentTest, MalformedFilesAreNamed) {
  auto folder = std::filesystem::temp_directory_path() / "grombolt-content-test";
  std::filesystem::create_directories(folder);
  // Each stream is a temporary, destroyed at the end of its statement, so the file is flushed and
  // closed before anything below reads it.
  std::ofstream(folder / "bad.json") << "{\"objects\": [";
  std::ofstream(folder / "project.json") << R"({"layers": ["Default"], "ignoredLayerPairs": [["Default", "Sky"]]})";
  std::ofstream(folder / "unknown.json") << R"({"tagz": []})";
  // Turns the outcome into text. A load that wrongly succeeds yields "no error", which contains
  // none of the expected fragments and so fails its check.
  auto message = [](auto&& load) {
    try {
      load();
    } catch (const ContentError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_NE(message([&] { JsonFile::Read(folder / "bad.json"); }).find("bad.json: "), std::string::npos);
  EXPECT_NE(message([&] { JsonFile::Read(folder / "missing.json"); }).find("cannot be opened"), std::string::npos);
  EXPECT_NE(message([&] { ProjectSettings::Load(folder / "project.json"); }).find("unknown layer \"Sky\""),
            std::string::npos);
  EXPECT_NE(message([&] { ProjectSettings::Load(folder / "unknown.json"); }).find("field \"tagz\""), std::string::npos);
  EXPECT_NE(message([&] { world->scenes().LoadNow("Nowhere"); }).find("not in the build list"), std::string::npos);
  std::filesystem::remove_all(folder);
}

// A missing resource is tolerated where a missing template named in content is an error: loading
// gives an empty Template, and only spawning it logs the path and returns null. A path that climbs
// out of the resources folder also gives an empty Template.
TEST_F(ContentTest, MissingResourceIsAnEmptyTemplateAndSpawningItLogs) {
  LogCapture log;
  Template missing = world->LoadResource("Prefabs/Nothing");
  EXPECT_FALSE(missing);
  EXPECT_EQ(world->Spawn(missing), nullptr);
  EXPECT_TRUE(log.Contains("Prefabs/Nothing"));
  EXPECT_FALSE(world->LoadResource("../project"));
}

// A resource that exists but cannot be read must throw at load time, so that a content mistake is
// not mistaken for the tolerated missing case.
TEST_F(ContentTest, BrokenResourceFailsNamingTheFileObjectAndField) {
  try {
    world->LoadResource("Prefabs/Broken");
    FAIL() << "a broken resource was taken for a missing one";
  } catch (const ContentError& e) {
    EXPECT_NE(e.file().find("resources/Prefabs/Broken.json"), std::string::npos);
    EXPECT_EQ(e.objectPath(), "Broken");
    EXPECT_EQ(e.field(), "count");
  }
}

TEST_F(ContentTest, ProjectSettingsGiveLayersTagsAndBuildIndexes) {
  const ProjectSettings& project = world->project();
  EXPECT_TRUE(project.HasTag("Untagged"));
  EXPECT_TRUE(project.HasTag("Hero"));
  EXPECT_EQ(project.LayerIndex("BulletHero"), 10);
  // An empty name is no layer and gives -1, so the result needs checking before it is used as a
  // bit position.
  EXPECT_EQ(project.LayerIndex(""), -1);
  // An ignored pair holds in both orders, and layer 10 still collides with layer 9, so ignoring
  // one pair does not switch the layer off altogether.
  EXPECT_FALSE(project.LayersCollide(10, 8));
  EXPECT_FALSE(project.LayersCollide(8, 10));
  EXPECT_TRUE(project.LayersCollide(10, 9));
  EXPECT_EQ(project.BuildIndex("Overlay"), 2);
}

}  // namespace
}  // namespace grombolt::test
