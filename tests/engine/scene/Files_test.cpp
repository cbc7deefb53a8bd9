/*
 * Loads scenes by build index from real files in a scratch folder: the index table names a scene
 * file, which may include further files and use prefabs from a folder beside it. The fixture
 * writes a small working set, and most tests then replace one or more files before calling load(),
 * which reads what is on disk at that moment. Called outside a frame, load() acts at once and
 * throws SceneError on failure, so the tests can check the result on the next line.
 */
#include "SceneFixture.hpp"

#include "engine/scene/SceneIndex.hpp"

namespace engine::testing {
namespace {

class Files : public SceneTest {
protected:
    Files() {
        // Paths in the table are relative to the scenes folder, which is why the city scene is
        // listed with its subfolder.
        write("scenes/index.json", R"({"0": "start.json", "1": "city/city.json"})");
        write("scenes/start.json", R"({"name": "start", "objects": [{"name": "Loading"}]})");
        // The subfolder has to be there before a file is written into it.
        std::filesystem::create_directories(dir / "scenes/city");
        write("scenes/city/city.json", R"({"name": "city", "objects": [{"prefab": "cone", "name": "Cone1"},
            {"name": "Officer", "components": [{"type": "Probe", "label": "officer", "target": "/Cone1"}]}]})");
        write("prefabs/cone.json", R"({"name": "cone", "components": [{"type": "Marker", "id": 2}]})");
    }
};

TEST_F(Files, ScenesLoadByBuildIndex) {
    engine.scenes().load(1);
    EXPECT_EQ(engine.scene().name(), "city");
    EXPECT_EQ(engine.scene().buildIndex(), 1);
    // Following the reference to the id shows two things at once: the path was resolved to the
    // instance, and the instance got its Marker from cone.json.
    EXPECT_EQ(probe("/Officer").target->getComponent<Marker>()->id, 2);
    // No frame has run yet, so waking and enabling are part of the load itself.
    EXPECT_EQ(events, (Journal{"officer.awake", "officer.onEnable"}));
    engine.scenes().load(0);
    EXPECT_EQ(engine.scene().name(), "start");
    EXPECT_NE(engine.scene().findByPath("/Loading"), nullptr);
}

TEST_F(Files, TheEnginesContentServiceComesFirst) {
    Content elsewhere{dir / "other"};
    std::filesystem::create_directories(elsewhere.scenes());
    // Index 1 is listed in both folders, as city in the fixture's and as small here, so the name
    // of the loaded scene tells which folder was used.
    write("other/scenes/index.json", R"({"1": "small.json"})");
    write("other/scenes/small.json", R"({"name": "small", "objects": []})");
    engine.provide<Content>(&elsewhere);
    engine.scenes().load(1);
    EXPECT_EQ(engine.scene().name(), "small");
}

TEST_F(Files, ABrokenSceneFileLeavesTheSceneInPlay) {
    engine.scenes().load(0);
    // The first object is in order and the second is not. This makes the empty journal below mean
    // something: an object that was fine on its own must not wake when a later one fails.
    write("scenes/city/city.json", R"({"objects": [{"name": "Officer", "components": [{"type": "Probe"}]},
        {"name": "Bad", "components": [{"type": "Probe", "target": "/Gone"}]}]})");
    // Forgets whatever the first load recorded, so that later entries can only come from the
    // failed one.
    events.clear();
    try {
        engine.scenes().load(1);
        FAIL() << "loaded";
    } catch (const SceneError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("city/city.json: /Bad: Probe.target: no object at '/Gone'"), std::string::npos)
            << message;
    }
    EXPECT_EQ(engine.scene().name(), "start");
    EXPECT_TRUE(events.empty());

    // Asked for inside a frame, the load happens at its end and the failure is logged instead.
    LogCapture log;
    // The posted task runs during the next frame, so load() is called from inside it. No exception
    // reaches the test on this path, and the log is the only place where the failure can be seen.
    engine.mainThread().post([this] { engine.scenes().load(1); });
    frames(1);
    EXPECT_EQ(engine.scene().name(), "start");
    EXPECT_TRUE(log.contains("/Bad: Probe.target: no object at '/Gone'"));
    EXPECT_TRUE(events.empty());
}

TEST_F(Files, ABrokenPrefabFileIsNamedWithItsPosition) {
    write("prefabs/cone.json", "{\"name\": \"cone\"\n \"tag\": \"x\"}");
    try {
        engine.scenes().load(1);
        FAIL() << "loaded";
    } catch (const SceneError& e) {
        std::string message = e.what();
        // The message names the scene file and the instance that asked for the prefab as well as
        // the prefab's own file.
        EXPECT_NE(message.find("city/city.json: /Cone1: "), std::string::npos) << message;
        EXPECT_NE(message.find("prefabs/cone.json: malformed JSON at byte 22 (line 2, column 6)"), std::string::npos)
            << message;
    }
}

TEST_F(Files, IncludedFilesJoinTheRootsInPlaceAndShareTheScenesReferences) {
    std::filesystem::create_directories(dir / "scenes/city/areas");
    write("scenes/city/city.json", R"({"name": "city", "objects": [{"name": "First"},
        {"include": "areas/east.json"},
        {"name": "Officer", "components": [{"type": "Probe", "label": "officer", "target": "/East/Pad"}]}]})");
    // The nested include is written areas/quay.json although this file already lies in areas:
    // include paths start from the scene's folder, not from that of the including file. East and
    // Officer refer to each other across files, so references are resolved once all the files are
    // joined.
    write("scenes/city/areas/east.json", R"({"objects": [
        {"name": "East", "children": [{"name": "Pad", "components": [{"type": "Marker", "id": 7}]}],
         "components": [{"type": "Probe", "label": "east", "target": "/Officer"}]},
        {"include": "areas/quay.json"}]})");
    write("scenes/city/areas/quay.json", R"({"objects": [{"prefab": "cone", "name": "Quay"}]})");
    engine.scenes().load(1);
    std::vector<std::string> roots;
    for (SceneObject* root : engine.scene().roots()) roots.push_back(root->name());
    // An include is replaced by its roots at the place where it stands, nested ones too, so East
    // and Quay come between First and Officer.
    EXPECT_EQ(roots, (std::vector<std::string>{"First", "East", "Quay", "Officer"}));
    EXPECT_EQ(probe("/Officer").target->getComponent<Marker>()->id, 7);
    EXPECT_EQ(probe("/East").target, &at("/Officer"));
    EXPECT_EQ(at("/Quay").getComponent<Marker>()->id, 2);
}

TEST_F(Files, ABadIncludeIsNamedWithTheFileThatIncludesIt) {
    // These two include each other, so the loop shows up only one file further on. The case that
    // includes city.json is the direct form.
    write("scenes/city/loop.json", R"({"objects": [{"include": "loop2.json"}]})");
    write("scenes/city/loop2.json", R"({"objects": [{"include": "loop.json"}]})");
    // This file and broken.json can be found and parsed, and fail on what they contain. The
    // message then has to name the included file and, after "from", where it was included.
    write("scenes/city/extra.json", R"({"objects": [], "name": "x"})");
    write("scenes/city/broken.json", R"({"objects": [{"name": "Bad", "components": [{"type": "Probe", "target": "/Gone"}]}]})");
    struct Case {
        const char* entry;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"include": "missing.json"})", "missing.json: no such file"},
        {R"({"include": "../prefabs/cone.json"})", "without '..'"},
        {R"({"include": "/etc/passwd.json"})", "inside the scene's folder"},
        {R"({"include": "start.txt"})", "name a .json file"},
        {R"({"include": 3})", "an include entry is"},
        {R"({"include": "extra.json", "name": "x"})", "an include entry is"},
        {R"({"include": "city.json"})", "'city.json' includes itself"},
        {R"({"include": "loop.json"})", "'loop.json' includes itself"},
        {R"({"include": "extra.json"})", "extra.json (from "},
        {R"({"include": "broken.json"})", "broken.json (from "},
    };
    for (const Case& c : cases) {
        // The entry under test becomes the only root of the city scene, so nothing else in the
        // file can cause the error.
        write("scenes/city/city.json", std::string(R"({"objects": [)") + c.entry + "]}");
        try {
            engine.scenes().load(1);
            ADD_FAILURE() << c.entry << " loaded";
        } catch (const SceneError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.mentions), std::string::npos) << c.entry << ": " << message;
        }
    }
    // Here the scene is given as text and not loaded from the scenes folder, and the include is
    // refused for that reason.
    EXPECT_NE(loadError(R"({"objects": [{"include": "start.json"}]})").find("only scene files can include"),
              std::string::npos);
}

TEST_F(Files, TheIndexTableIsCheckedAndNamed) {
    struct Case {
        // The whole content of index.json for the case; `index` is the build index then asked for.
        const char* table;
        int index;
        const char* mentions;
    };
    // Just the first table is well formed with a usable entry, and fails because 3 is not listed.
    // A key that is not a number is refused even though index 0 was asked for, so the keys are
    // checked and not skipped. The last text has a comma too many.
    const Case cases[] = {
        {R"({"0": "start.json"})", 3, "no scene has build index 3 (listed: 0)"},
        {R"({"first": "start.json"})", 0, "'first' is not a build index"},
        {R"({"0": 5})", 0, "build index 0 must name a scene file"},
        {R"({"0": "../secrets.json"})", 0, "outside the scene folder"},
        {R"({"0": "missing.json"})", 0, "build index 0 names missing.json, which does not exist"},
        {R"({"0": "start.json",})", 0, "malformed JSON at byte"},
    };
    for (const Case& c : cases) {
        write("scenes/index.json", c.table);
        try {
            engine.scenes().load(c.index);
            ADD_FAILURE() << c.table << " loaded";
        } catch (const SceneError& e) {
            std::string message = e.what();
            // The table has to be named in every case, also when the trouble is a scene file it
            // lists, because the table is where the entry has to be corrected.
            EXPECT_NE(message.find("index.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << c.table << ": " << message;
        }
    }
}

}  // namespace
}  // namespace engine::testing
