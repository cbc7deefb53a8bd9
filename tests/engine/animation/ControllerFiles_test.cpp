/*
 * Checks that animator controllers load from JSON files and that a bad one is refused with its
 * file and faulty item named. A bad controller's text is written to disk through the fixture and
 * loaded by name, which throws a ControllerError. An Animator given such a controller turns the
 * same error into one log line and goes on without a state. The last test uses no fixture and
 * loads the controllers in the content folder.
 */
#include "AnimFixture.hpp"

namespace engine::testing {
namespace {

using ControllerFiles = AnimTest;

TEST_F(ControllerFiles, BadFilesFailWithTheFileAndTheItemNamed) {
    // message is a fragment the error must contain, not the whole of it.
    struct Case {
        std::string text;
        const char* message;
    };
    // The brackets balance, so depth is the only thing wrong. The text in front of them opens two
    // levels, the object and the states list, and ends at byte 28; level 65 is therefore the 63rd
    // bracket, at byte 28 + 63 = 91.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The misspelt 'lenght' is reported although 'length' is then missing too: the unknown key
    // comes first. Three numbers fail in different ways: 1e400 exceeds a double and is refused
    // with a byte position, while 1e300 fits a double but no float, and 18446744073709551000 fits
    // 64 unsigned bits but no int parameter, so these two are refused with the state or parameter
    // named.
    const Case cases[] = {
        {R"({"default": "a", "states": [{"name": "a", "length": 1})", "malformed JSON at byte"},
        // Once the message quoted it whole, by a recursion as deep as the nesting.
        {R"({"default": "a", "states": [)" + deep + "]}", "nesting deeper than 64 levels at byte 91 (line 1, column 91)"},
        {"{\"default\": \"a\",\n \"states\": [{\"name\": \"a\", \"length\": 1e400}]}",
         "a number out of range at byte 58 (line 2, column 41)"},
        {R"({"default": "a", "states": [{"name": "a", "length": 1, "speed": 1e300}]})",
         "state 'a': 'speed' must be a number a float holds"},
        {R"({"default": "a", "parameters": [{"name": "n", "type": "int", "default": 18446744073709551000}],
             "states": [{"name": "a", "length": 1}]})", "parameter 'n': 'default' is out of range"},
        {R"({"states": [{"name": "a", "length": 1}]})", "missing 'default'"},
        {R"({"default": "b", "states": [{"name": "a", "length": 1}]})", "default state 'b' is not a state"},
        {R"({"default": "a", "states": [{"name": "a", "lenght": 1}]})", "state 1: unknown key 'lenght'"},
        {R"({"default": "a", "states": [{"name": "a", "length": 0}]})", "state 'a': 'length' must be above 0"},
        {R"({"default": "a", "states": [{"name": "a", "length": 1}, {"name": "a", "length": 2}]})",
         "state 'a': declared twice"},
        {R"({"default": "a", "parameters": [{"name": "p", "type": "string"}], "states": [{"name": "a", "length": 1}]})",
         "parameter 'p': unknown type 'string'"},
        {R"({"default": "a", "parameters": [{"name": "t", "type": "trigger", "default": true}],
             "states": [{"name": "a", "length": 1}]})", "parameter 't': a trigger has no default"},
        {R"({"default": "a", "states": [{"name": "a", "length": 1}],
             "transitions": [{"from": "a", "to": "z", "exitTime": 1}]})", "transition 1 (a -> z): unknown state 'z'"},
        {R"({"default": "a", "states": [{"name": "a", "length": 1}],
             "transitions": [{"from": "a", "to": "a", "when": [{"param": "run", "op": "==", "value": true}]}]})",
         "transition 1 (a -> a): condition 1: unknown parameter 'run'"},
        {R"({"default": "a", "parameters": [{"name": "run", "type": "bool"}], "states": [{"name": "a", "length": 1}],
             "transitions": [{"from": "a", "to": "a", "when": [{"param": "run", "op": ">", "value": 1}]}]})",
         "'>' does not apply to bool 'run'"},
        {R"({"default": "a", "parameters": [{"name": "go", "type": "trigger"}], "states": [{"name": "a", "length": 1}],
             "transitions": [{"from": "a", "to": "a", "when": [{"param": "go", "op": "==", "value": true}]}]})",
         "trigger 'go' takes no 'op' or 'value'"},
        {R"({"default": "a", "states": [{"name": "a", "length": 1}], "transitions": [{"from": "a", "to": "a"}]})",
         "needs conditions ('when') or an 'exitTime'"},
        {R"({"default": "a", "states": [{"name": "a", "length": 1}],
             "transitions": [{"from": "a", "to": "a", "exitTime": 1.5}]})", "'exitTime' above 1 is never reached"},
        {R"({"default": "a", "states": [{"name": "a", "length": 1, "events": [{"time": 1.5, "call": "strike"}]}]})",
         "state 'a': event 1: 'time' 1.500000 is outside the clip"},
        {R"({"default": "a", "states": [{"name": "a", "length": 1, "events": [{"time": 0.5, "call": "killenmy"}]}]})",
         "state 'a': event 1: calls 'killenmy', which no component type has as an operation"},
        {R"({"default": "a", "states": [{"name": "a", "length": 1, "shows": "Hint"}]})", "state 'a': 'shows' must be a list"},
        {R"({"default": "a", "states": [{"name": "a", "length": 1, "shows": ["/Canvas/Hint"]}]})",
         "state 'a': shows 1: '/Canvas/Hint' must name an object below the animated one"},
        {R"({"default": "a", "states": [{"name": "a", "length": 1, "shows": ["Panel", "../Hint"]}]})",
         "state 'a': shows 2: '../Hint' must name an object below"},
        {R"({"default": "a", "states": [{"name": "a", "length": 1, "shows": ["Panel//Hint"]}]})", "'Panel//Hint' must name"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Each case gets a file of its own, bad0, bad1 and so on, so the name looked for below can
        // only come from this case's load.
        std::string name = "bad" + std::to_string(i++);
        writeController(name, c.text);
        try {
            library().load(name);
            // Records the case and lets the loop go on, so one run lists every case that loaded by
            // mistake.
            ADD_FAILURE() << "loaded: " << c.text;
        } catch (const ControllerError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(name + ".json: "), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST_F(ControllerFiles, MissingFileAndBadNameAreErrors) {
    EXPECT_THROW(library().load("nobody"), ControllerError);
    // This name leaves the folder and comes back into it; it has to fail with the same type as a
    // missing file.
    EXPECT_THROW(library().load("../animators/x"), ControllerError);
}

TEST_F(ControllerFiles, AnimatorOnABrokenControllerLogsItsObjectAndStaysStill) {
    writeController("broken", R"({"default": "nowhere", "states": [{"name": "a", "length": 1}]})");
    LogCapture log;
    Animator& a = figure("broken", true, "Thug");
    // Several frames, because an Animator that reported the error in each one would log three
    // times, not once.
    frames(3);
    EXPECT_EQ(log.count("Animator on /Thug (controller 'broken'): "), 1);
    EXPECT_TRUE(log.contains("broken.json: default state 'nowhere' is not a state"));
    EXPECT_EQ(a.currentState(), "");
    a.setTrigger("x");  // does not crash, says nothing new
    // The shorter prefix counts whatever this Animator logs, so a message of different wording
    // from setTrigger would make it 2.
    EXPECT_EQ(log.count("Animator on /Thug"), 1);
}

// The example controllers shipped with the game must stay loadable (their operations belong to game
// types, which these engine tests do not register, so only the structure is checked here).
TEST(ShippedControllers, EveryControllerInTheContentFolderParses) {
    std::filesystem::path folder = std::filesystem::path(PRECINCT_CONTENT_DIR) / "animators";
    AnimatorLibrary library(folder, nullptr);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        ++count;
        // load adds the extension itself, so officer.json is passed as officer.
        EXPECT_NO_THROW(library.load(entry.path().stem().string())) << entry.path();
    }
    // Without a lower bound an empty folder would pass this check, as the loop would have loaded
    // nothing.
    EXPECT_GE(count, 2);
    EXPECT_GE(library.load("officer").stateIndex("sword"), 0);
}

}  // namespace
}  // namespace engine::testing
