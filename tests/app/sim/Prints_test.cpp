// What a run can print: described fields and run-time state, and what the engine knows of objects and
// components (place, activation, animator, effects, UI shown), read by path in --print, --print-every
// and a script's print; a path that can never be read is refused before the run.
#include <gtest/gtest.h>

#include "engine/core/TypeBuilder.hpp"
#include "tests/app/sim/RunFixture.hpp"

namespace sim {
namespace {

// A component with run-time state only a tool can read.
class Counter : public engine::Component {
public:
    // Goes up by one per update, so its value tells how many frames the run has played: 30 after
    // 0.5 s at 60 frames per second.
    int frames = 0;
    void update() override { ++frames; }
    // Makes the member readable under this name, as in "/Box#Counter.frames". A name that is not
    // described, such as "speed" further down, is refused.
    static void describe(engine::TypeBuilder<Counter>& t) { t.state("frames", &Counter::frames); }
};

// Several objects come in pairs that differ in one setting, so that both answers of a member are
// seen: Sparks plays on awake and Smoke does not, and the Label under Hud has an enabled canvas
// while the one under Hidden does not.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Box", "position": [1, 2, 3], "rotation": [0, 90, 0], "tag": "crate",
     "components": [{"type": "Counter"}],
     "children": [{"name": "Lid", "position": [0, 1, 0], "active": false}]},
    {"name": "Robber", "components": [{"type": "Animator", "controller": "criminal"}]},
    {"name": "Sparks", "components": [{"type": "ParticleEffect", "playOnAwake": true}]},
    {"name": "Smoke", "components": [{"type": "ParticleEffect"}]},
    {"name": "Hud", "components": [{"type": "Canvas"}],
     "children": [{"name": "Label", "components": [{"type": "UiRect"}, {"type": "Text", "text": "满级"}]}]},
    {"name": "Hidden", "components": [{"type": "Canvas", "enabled": false}],
     "children": [{"name": "Label", "components": [{"type": "UiRect"}, {"type": "Text", "text": "x"}]}]}
  ]
})";

class Prints : public testing::RunFixture {
protected:
    // Counter has to be registered before run() loads the scene, because the scene names it as a
    // component type. setup() creates the game here, and run() then uses the same one.
    Result runScene(const std::string& script, double seconds) {
        setup().engine().types().add<Counter>("Counter");
        return run(sceneFile(kScene), script, seconds);
    }
};

TEST_F(Prints, ReadTheEngineSideOfObjectsAndComponents) {
    struct Case {
        const char* path;
        nlohmann::json value;
    };
    // Positions and activation are worth tracing. Lid sits at [0, 1, 0] within Box at [1, 2, 3],
    // and Box's turn about the vertical axis leaves that offset alone, so Lid prints the world
    // position [1, 3, 3]. The prefs and ads values are null because nothing has been saved or
    // shown.
    const Case cases[] = {
        {"/Box.position", {1, 2, 3}},
        {"/Box/Lid.position", {1, 3, 3}},
        {"/Box.rotation", {0, 90, 0}},
        {"/Box.tag", "crate"},
        {"/Box.childCount", 1},
        {"/Box.activeSelf", true},
        {"/Box/Lid.activeSelf", false},
        {"/Box/Lid.activeInHierarchy", false},
        {"/Box#Counter.frames", 30},
        {"/Box#Counter.enabled", true},
        {"/Robber#Animator.state", "run"},
        {"/Robber#Animator.die", false},
        {"/Robber#Animator.parameters", {{"die", false}, {"caught", false}, {"prison", false}}},
        {"/Sparks#ParticleEffect.playing", true},
        {"/Smoke#ParticleEffect.playing", false},
        {"/Hud/Label#Text.text", "满级"},
        {"/Hud/Label#Text.visible", true},
        {"/Hidden/Label#Text.visible", false},
        {"$prefs.money", nullptr},
        {"$ads.showing", nullptr},
    };
    // All paths are read in a single run, so reading one must not disturb another.
    for (const Case& c : cases) options.print.push_back(c.path);
    Result r = runScene("", 0.5);
    ASSERT_EQ(r.status, 0) << r.text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(r.lastField(c.path), c.value);
    }
}

TEST_F(Prints, ScriptPrintsAndPrintEveryReadTheSamePathsAsTheyChange) {
    options.print = {"/Box#Counter.frames"};
    options.printEvery = 0.25;
    Result r = runScene("{\"at\": 0.2, \"print\": \"/Box.position\"}\n", 0.5);
    ASSERT_EQ(r.status, 0) << r.text();
    std::vector<nlohmann::json> seen;
    for (const auto& l : r.ofType("field")) seen.push_back({l["time"], l["field"], l["value"]});
    // Lines are expected in the order they were traced. The script's print comes once, at 0.2 s,
    // while the option's path comes every 0.25 s: 0.25 s at 60 frames per second is 15 frames, and
    // 0.5 s is 30.
    const std::vector<nlohmann::json> expected = {
        {0.2, "/Box.position", {1, 2, 3}},
        {0.25, "/Box#Counter.frames", 15},
        {0.5, "/Box#Counter.frames", 30},
        {0.5, "/Box#Counter.frames", 30},  // and once more at the end
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(Prints, APathThatCanNeverBeReadIsRefusedBeforeTheRunWithThePath) {
    struct Case {
        const char* path;
        const char* says;
    };
    const Case cases[] = {
        {"Box.position", "expected an object path starting with '/'"},
        {"/Box.size", "objects have no member 'size'"},
        {"/Box#Crate.frames", "no component type 'Crate'"},
        {"/Box#Counter.speed", "Counter has no field or member 'speed'"},
        {"/Box#Counter.playing", "Counter has no field or member 'playing'"},
        {"/Box#Counter", "expected PATH#Type.member"},
        {"$ads.ready", "the service paths are"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each path is tried as an option and then from a script. The trace, game and options are
        // renewed every time: a path left in options.print would be refused in the script's turn
        // too, and an old trace could hold lines of another case.
        for (bool inScript : {false, true}) {
            trace.str("");
            game.reset();
            options = {};
            std::string script;
            if (inScript) script = "{\"wait\": 1}\n{\"print\": \"" + std::string(c.path) + "\"}\n";
            else options.print = {c.path};
            try {
                runScene(script, 0.1);
                ADD_FAILURE() << "ran";
            } catch (const app::QueryError& e) {
                const std::string message = e.what();
                // The message has to name the path in quotes, the reason and the place it came
                // from.
                EXPECT_NE(message.find(std::string("'") + c.path + "'"), std::string::npos) << message;
                EXPECT_NE(message.find(c.says), std::string::npos) << message;
                EXPECT_NE(message.find(inScript ? "script line 2: print" : "--print"), std::string::npos) << message;
            }
            // run() has thrown, so there is no Result to ask and the raw trace is searched.
            EXPECT_EQ(trace.str().find("\"type\":\"end\""), std::string::npos) << "nothing ran";
        }
    }
}

// These paths are well formed and name known types, so they pass the check before the run and fail
// only on reading. All three messages must appear in the one trace, so a failed print does not
// keep the later ones from being tried.
TEST_F(Prints, AnObjectOrComponentMissingWhenReadIsAnErrorOfThatRun) {
    options.print = {"/Nowhere.position", "/Box#Animator.state", "/Robber#Animator.walk"};
    Result r = runScene("", 0.1);
    EXPECT_EQ(r.status, 1);
    const std::string text = r.text();
    EXPECT_NE(text.find("print /Nowhere.position: no object /Nowhere"), std::string::npos) << text;
    EXPECT_NE(text.find("print /Box#Animator.state: /Box has no Animator component"), std::string::npos) << text;
    EXPECT_NE(text.find("Animator on /Robber has no parameter 'walk'"), std::string::npos) << text;
}

}  // namespace
}  // namespace sim
