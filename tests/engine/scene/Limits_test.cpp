// Hostile or absurd scene files: refused with the file and the place, quickly, and never by a crash.
#include "SceneFixture.hpp"

namespace engine::testing {
namespace {

// `levels` objects, each the only child of the one before.
std::string chain(int levels, const std::string& innermost = R"({"name": "Leaf"})") {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "L", "children": [)";
    text += innermost;
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

class Limits : public SceneTest {};

struct Hostile {
    const char* what;
    std::string scene;
    std::vector<std::string> mentions;  // besides the file name
};

std::string guardWith(const std::string& fields) {
    return R"({"objects": [{"name": "Guard", "components": [{"type": "Probe", )" + fields + "}]}]}";
}

TEST_F(Limits, AbsurdValuesAreRefusedNamingTheFileAndThePlace) {
    prefabs->define("pair", R"({"name": "pair", "components": [{"type": "Marker"}, {"type": "Marker"}]})");
    const Hostile cases[] = {
        // Deep enough to overflow the stack of any recursive walk over the objects.
        {"children nested 50,000 deep", R"({"objects": [)" + chain(50000) + "]}",
         {"nesting deeper than 64 levels", "(line 1, column"}},
        {"a number past a double", "{\"objects\": [\n{\"name\": \"A\", \"position\": [1e400, 0, 0]}]}",
         {"a number out of range", "(line 2, column"}},
        {"a position past a float", R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})",
         {"/A", "\"position\" must be [x, y, z] of numbers a float holds"}},
        {"a float field past a float", guardWith(R"("speed": -1e39)"), {"/Guard", "Probe.speed", "out of range"}},
        // Fits 64 unsigned bits; read as a signed number it would become -616.
        {"an int field past 32 bits", guardWith(R"("count": 18446744073709551000)"), {"/Guard", "Probe.count", "out of range"}},
        {"a layer past 64 bits", R"({"objects": [{"name": "A", "layer": 18446744073709551615}]})", {"/A", "outside 0..31"}},
        {"an override index past 64 bits",
         R"({"objects": [{"prefab": "pair", "components": [{"type": "Marker[99999999999999999999]", "id": 1}]}]})",
         {"/pair", "Marker[99999999999999999999]: it has only 2 component(s) of this type"}},
    };
    for (const Hostile& c : cases) {
        std::string message = loadError(c.scene);
        EXPECT_EQ(message.rfind("broken.json", 0), 0u) << c.what << ": " << message;
        for (const std::string& m : c.mentions)
            EXPECT_NE(message.find(m), std::string::npos) << c.what << ": expected \"" << m << "\" in: " << message;
    }
}

TEST_F(Limits, ObjectsAndPrefabsNestOnlySoDeep) {
    // Each file is shallow; instances inside instances add up.
    prefabs->define("tower1", chain(25));
    prefabs->define("tower2", chain(25, R"({"prefab": "tower1"})"));
    prefabs->define("tower3", chain(25, R"({"prefab": "tower2"})"));
    std::string message = loadError(R"({"objects": [{"prefab": "tower3"}]})");
    EXPECT_NE(message.find("objects are nested more than 64 deep"), std::string::npos) << message;
    EXPECT_NE(message.find("tower"), std::string::npos) << "names the prefab file: " << message;
    EXPECT_LT(message.size(), 600u) << "the object path is cut short";

    // Variants of variants create no objects, but each is a step of the expansion.
    for (int i = 1; i <= 20; ++i)
        prefabs->define("v" + std::to_string(i), i == 1 ? R"({"name": "v"})" : R"({"prefab": "v)" + std::to_string(i - 1) + "\"}");
    message = loadError(R"({"objects": [{"prefab": "v20"}]})");
    EXPECT_NE(message.find("instances are nested more than 16 prefabs deep"), std::string::npos) << message;

    load(R"({"objects": [{"prefab": "tower2"}]})");
    EXPECT_NE(engine.scene().findByPath("/L" + [] {
        std::string p;
        for (int i = 0; i < 49; ++i) p += "/L";
        return p;
    }() + "/Leaf"), nullptr) << "50 objects deep across two prefabs is fine";
}

TEST_F(Limits, IncludedFilesNestOnlySoDeep) {
    for (int i = 1; i <= 20; ++i)
        write("scenes/part" + std::to_string(i) + ".json",
              i == 20 ? R"({"objects": [{"name": "Deepest"}]})"
                      : R"({"objects": [{"include": "part)" + std::to_string(i + 1) + R"(.json"}]})");
    write("scenes/deep.json", R"({"objects": [{"include": "part1.json"}]})");
    try {
        SceneLoader(engine).loadFile(dir / "scenes" / "deep.json");
        FAIL() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("files are included more than 16 deep"), std::string::npos) << e.what();
    }
    write("scenes/huge.json", R"({"objects": [{"include": ")" + std::string(1 << 16, 'n') + R"(.json"}]})");
    try {
        SceneLoader(engine).loadFile(dir / "scenes" / "huge.json");
        FAIL() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_LT(std::string(e.what()).size(), 600u) << "a name too long for the file system is cut short";
    }
}

// A megabyte of name once took a second to compare against every type and field, and came back in
// full in the message.
TEST_F(Limits, HugeNamesGiveShortMessages) {
    const std::string huge(1 << 20, 'q');
    const std::string scenes[] = {
        R"({"objects": [{"name": "A", "components": [{"type": ")" + huge + R"("}]}]})",
        R"({"objects": [{"name": "A", ")" + huge + R"(": 1}]})",
        guardWith("\"" + huge + "\": 1"),
        guardWith(R"("target": "/)" + huge + "\""),
        R"({"objects": [{"name": ")" + huge + R"(", "layer": ")" + huge + R"("}]})",
        R"({"objects": [{"prefab": ")" + huge + R"("}]})",
    };
    for (const std::string& scene : scenes) {
        std::string message = loadError(scene);
        EXPECT_EQ(message.rfind("broken.json", 0), 0u) << message.substr(0, 200);
        EXPECT_LT(message.size(), 800u) << message.substr(0, 200);
    }
}

}  // namespace
}  // namespace engine::testing
