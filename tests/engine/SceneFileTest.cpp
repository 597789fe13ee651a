/*
 * Loads JSON scene files into a headless world and checks the outcome: objects and template
 * copies, resolved references, error messages, navigation settings and child positions. Each test
 * builds its own Fixture, whose runtime registers Linker, so a scene can name that component and
 * fill its fields through describe. Tests that write scene files do so in a temporary directory
 * named after the process id, and point the world at it before the first load.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/render/Camera.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Holds an object reference, a component reference, a template reference and a plain number, so
// that scene text can exercise the conversion and the error message for each kind.
class Linker : public Behaviour {
public:
    ObjectRef target;
    Ref<Camera> camera;
    TemplateRef marker;
    int speed = 0;
    std::vector<std::string> loadedScenes;
    const char* typeName() const override { return "Linker"; }
    // The strings are the keys scene files use. A key that is not listed, such as "sped" in the
    // bad scenes below, is refused as an unknown field, so renaming one here also means changing
    // the scenes.
    void describe(Fields& f) override {
        f("target", target);
        f("camera", camera);
        f("marker", marker);
        f("speed", speed);
    }
    // Keeps the names in call order, which lets a test see both which loads the component was told
    // of and how often.
    void sceneLoaded(const std::string& scene) override { loadedScenes.push_back(scene); }
};

Runtime::Options withLinker() {
    Runtime::Options o;
    o.registerComponents = [](ComponentRegistry& r) { r.add<Linker>(); };
    return o;
}

struct Fixture {
    Runtime rt{SettingsStore::inMemory(), withLinker()};
    // Must stay below rt: members are initialised in declaration order, and this reference is
    // taken from the finished runtime.
    World& world = rt.world();
    // Sets only the directory and loads nothing, so a test can still switch to another directory
    // first.
    Fixture() { world.setScenesDirectory(VEXMOR_TEST_SCENES); }
};

}  // namespace

TEST(SceneFile, BuildsObjectsTemplatesAndReferences) {
    Fixture f;
    f.world.loadSceneNow("Rooms");
    EXPECT_EQ(f.world.activeScene(), "Rooms");
    EXPECT_EQ(f.world.activeSceneIndex(), 0);
    EXPECT_TRUE(f.world.renderSettings().fog);

    Object* kitchen = f.world.findPath("Hall/KitchenDoor");
    ASSERT_NE(kitchen, nullptr);
    EXPECT_EQ(kitchen->tag, "innerdoorClosed");
    // This is the world position: Hall at (1, 0, 2) plus the door's own (2, 0, 0) gives (3, 0, 2).
    Vec3 p = kitchen->position();
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.z, 2);
    auto* door = kitchen->getComponent<Linker>();
    EXPECT_EQ(door->speed, 3) << "the object's own field wins over the template's";
    EXPECT_EQ(door->target.get(), kitchen->findChild("Handle")) << "~ is the copy's own root";

    Object* plain = f.world.findPath("Hall/Door");
    ASSERT_NE(plain, nullptr) << "a used template keeps its name when none is given";
    EXPECT_EQ(plain->getComponent<Linker>()->speed, 1);
    // Each door has to point into its own copy. Equal pointers would mean a reference was resolved
    // once and then shared.
    EXPECT_NE(plain->getComponent<Linker>()->target.get(), door->target.get());

    auto* ctrl = f.world.findAny("Controller")->getComponent<Linker>();
    // A component can be loaded switched off, and its references must still be resolved, as the
    // next checks show.
    EXPECT_FALSE(ctrl->enabled());
    EXPECT_EQ(ctrl->target.get(), f.world.findAny("Hall"));
    ASSERT_TRUE(ctrl->camera) << "references reach inactive objects";
    EXPECT_FLOAT_EQ(ctrl->camera->farClipPlane, 35);
    EXPECT_EQ(ctrl->marker.name, "Marker");
    ASSERT_NE(f.world.clip("Open"), nullptr);
    EXPECT_FLOAT_EQ(f.world.clip("Open")->length, 0.5f);
}

TEST(SceneFile, TemplateCopiesAreActiveNamedCloneAndResolveAgainstTheWorld) {
    Fixture f;
    f.world.loadSceneNow("Rooms");
    Object* copy = f.world.instantiate({"Marker"}, {1, 2, 3}, Quat::fromEuler({0, 90, 0}));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Marker(Clone)");
    EXPECT_EQ(f.world.find("Marker(Clone)"), copy) << "found in the same callback";
    // The target lies outside the copy, so it has to be looked up in the live world when the copy
    // is made.
    EXPECT_EQ(copy->getComponent<Linker>()->target.get(), f.world.find("Hall"));
    EXPECT_FLOAT_EQ(copy->position().y, 2);
    // An unknown name gives null here, whereas a scene file naming an unknown template is refused
    // with a SceneError.
    EXPECT_EQ(f.world.instantiate({"NoSuchTemplate"}, {}, {}), nullptr);
}

TEST(SceneFile, LoadingReplacesTheSceneButKeepsSurvivors) {
    Fixture f;
    f.world.loadSceneNow("Rooms");
    Object* keeper = f.world.find("Keeper");
    // Added after "Rooms" was loaded, so this component does not come from a scene file and its
    // list starts empty.
    auto* linker = keeper->addComponent<Linker>();
    f.world.loadScene("Other");
    EXPECT_EQ(f.world.activeScene(), "Rooms") << "a load waits for the end of the frame";
    f.world.frame(World::kHeadlessFrame);
    EXPECT_EQ(f.world.activeScene(), "Other");
    EXPECT_EQ(f.world.activeSceneIndex(), 1);
    EXPECT_EQ(f.world.find("Hall"), nullptr);
    // Comparing pointers proves that the object itself was carried over, not rebuilt under the
    // same name. The linker pointer used below relies on this.
    EXPECT_EQ(f.world.find("Keeper"), keeper);
    EXPECT_EQ(linker->loadedScenes, std::vector<std::string>{"Other"});
}

namespace {
struct BadScene {
    const char* what;
    const char* text;
    std::vector<std::string> mentions;  // every one must appear in the message
};

// Line breaks inside a text matter: "Bad.json:3" is expected because the faulty token sits on the
// third line, after the opening brace and the "objects" line. Nested objects are named by path, so
// B under A is reported as "A/B". The bad template's speed of 1.5 shows that a whole-number field
// refuses fractions, not just text.
const BadScene kBadScenes[] = {
    {"broken JSON", "{\n  \"objects\": [\n    { \"name\": \"A\", }\n  ]\n}", {"Bad.json:3", "not valid JSON"}},
    // Found by the scene fuzzer: the parser threw an error of another kind, which escaped the loader.
    {"number too large for a double", "{\n  \"objects\": [\n    { \"name\": \"A\", \"layer\": 33E3333 }\n  ]\n}",
     {"Bad.json:3", "not valid JSON", "number overflow", "33E3333"}},
    // Found by the scene fuzzer: reading a name that is not text threw past the loader.
    {"name not text", R"({"objects": [{"name": ["A"]}]})", {"Bad.json", "\"name\" expected a string"}},
    {"clip track path not text", R"({"clips": {"C": {"tracks": [{"path": 1, "property": "scale", "keys": []}]}}})",
     {"clip \"C\": track", "path expected a child's path"}},
    {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     {"Bad.json", "object \"A\"", "unknown component \"Nope\""}},
    {"unknown field",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Linker", "sped": 2}]}]}]})",
     {"object \"A/B\"", "component Linker", "field \"sped\"", "unknown field"}},
    {"wrong kind",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "speed": "fast"}]}]})",
     {"field \"speed\"", "expected a whole number", "\"fast\""}},
    {"dangling reference",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "target": "Nowhere/X"}]}]})",
     {"field \"target\"", "expected an existing object", "Nowhere/X"}},
    {"reference lacking the component",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "camera": "A"}]}]})",
     {"field \"camera\"", "Camera"}},
    {"missing template",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "marker": "Ghost"}]}]})",
     {"field \"marker\"", "no template \"Ghost\""}},
    {"unknown use", R"({"objects": [{"use": "Ghost", "name": "A"}]})", {"object \"A\"", "\"use\" names no template"}},
    {"layer out of range", R"({"objects": [{"name": "A", "layer": 40}]})", {"object \"A\"", "layer 0..31"}},
    {"unknown object key", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})", {"unknown key \"positon\""}},
    {"navigation value",
     R"({"navigation": {"agentRadius": "wide"}})",
     {"navigation: agentRadius", "expected a number"}},
    {"navigation setting", R"({"navigation": {"agentRadus": 0.5}})", {"navigation: agentRadus", "unknown setting"}},
    {"bad template",
     R"({"templates": {"T": {"name": "T", "components": [{"type": "Linker", "speed": 1.5}]}}})",
     {"template \"T\"", "field \"speed\""}},
};
}  // namespace

TEST(SceneFile, ABadFileIsRefusedWithWhereAndWhyAndTheOldSceneStays) {
    // The process id keeps test processes running at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("vexmor-bad-scenes-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // "Rooms" and "Bad" must sit in the same directory, because the world searches one at a time.
    // Overwriting lets the copy succeed over leftovers from an aborted run.
    fs::copy(VEXMOR_TEST_SCENES, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Fixture f;
    f.world.setScenesDirectory(dir);
    f.world.loadSceneNow("Rooms");
    for (const BadScene& bad : kBadScenes) {
        SCOPED_TRACE(bad.what);
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // closed before the loader reads it. Opening it also truncates the previous case's text.
        std::ofstream(dir / "Bad.json") << bad.text;
        try {
            f.world.loadSceneNow("Bad");
            // Reached only if nothing was thrown. It records the failure without leaving the loop,
            // so the remaining cases still run. An exception other than SceneError is not caught
            // here and fails the test.
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            for (const std::string& m : bad.mentions)
                EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << e.what();
        }
        // Checked after every case, since all cases share one world and a refused load must leave
        // it as it was for the next.
        EXPECT_EQ(f.world.activeScene(), "Rooms");
        EXPECT_NE(f.world.find("Hall"), nullptr);
    }
    fs::remove_all(dir);
}

TEST(SceneFile, TheNavigationSectionNamesTheWalkerTheMeshIsBuiltFor) {
    fs::path dir = fs::temp_directory_path() / ("vexmor-nav-scenes-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "Big.json")
        << R"({"navigation": {"agentRadius": 0.5, "agentHeight": 2.4, "tileSize": 32}, "objects": []})";
    std::ofstream(dir / "Plain.json") << R"({"objects": []})";
    Fixture f;
    f.world.setScenesDirectory(dir);
    // Taken once and read after both loads, so the system has to outlive a scene change.
    auto& nav = *f.world.system<NavMeshSystem>();
    f.world.loadSceneNow("Big");
    EXPECT_FLOAT_EQ(nav.settings().agentRadius, 0.5f);
    EXPECT_FLOAT_EQ(nav.settings().agentHeight, 2.4f);
    EXPECT_EQ(nav.settings().tileSize, 32);
    EXPECT_FLOAT_EQ(nav.settings().cellSize, NavMeshSettings{}.cellSize) << "what it does not name keeps its default";
    // A scene that says nothing leaves the walker as it was set.
    f.world.loadSceneNow("Plain");
    EXPECT_FLOAT_EQ(nav.settings().agentRadius, 0.5f);
    fs::remove_all(dir);
}

TEST(SceneFile, ChildrenArePlacedRelativeToTheirParents) {
    Fixture f;
    f.world.loadSceneNow("Rooms");
    Object* handle = f.world.findPath("Hall/KitchenDoor/Handle");
    Vec3 p = handle->position();
    // Hall (1, 0, 2) + KitchenDoor (2, 0, 0) + Handle (0.4, 1, 0)
    EXPECT_FLOAT_EQ(p.x, 3.4f);
    EXPECT_FLOAT_EQ(p.y, 1);
    EXPECT_FLOAT_EQ(p.z, 2);
    // The lamp shows Hall's own x of 1 and z of 2, so it has no offset of its own on those axes.
    Vec3 lamp = f.world.findPath("Hall/Lamp")->position();
    EXPECT_FLOAT_EQ(lamp.x, 1);
    EXPECT_FLOAT_EQ(lamp.z, 2);
}
