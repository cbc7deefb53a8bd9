/*
 * Feeds a table of broken scenes to the loader and checks that each is refused with a message that
 * says where the mistake is. The prefabs the cases use are defined in memory by the fixture, and
 * guard() wraps a few field values in a small scene, so a case shows little more than its mistake.
 * All cases run against one engine, whose scene in play and callback journal must come through
 * untouched.
 */
#include "SceneFixture.hpp"

namespace engine::testing {
namespace {

class Errors : public SceneTest {
protected:
    Errors() {
        // Body carries two Markers on purpose: an override that just says Marker cannot tell which
        // one it means and has to be written Marker[1]. The top object has a Probe and no Marker,
        // for the case that overrides a component that is not there. An instance without a name
        // takes the prefab's, which is why the cases expect paths such as /crook/Body.
        prefabs->define("crook", R"({"name": "crook", "components": [{"type": "Probe", "label": "crook"}],
            "children": [{"name": "Body", "components": [{"type": "Marker"}, {"type": "Marker"}]}]})");
        // The wrong value sits in a child, so the message has to lead from the prefab through the
        // instance's name to the object inside it. Here that is /Crook/Body, not the path within
        // the prefab.
        prefabs->define("badcrook", R"({"name": "badcrook", "children": [{"name": "Body",
            "components": [{"type": "Probe", "count": "many"}]}]})");
        // Two prefabs that contain each other. Defining them is accepted; the cycle is found when
        // a scene asks for one of them, and is reported as the whole chain of prefab names, not
        // the names of their objects.
        prefabs->define("loopA", R"({"name": "a", "children": [{"prefab": "loopB"}]})");
        prefabs->define("loopB", R"({"name": "b", "children": [{"prefab": "loopA"}]})");
    }
};

// One row of the table. `what` labels a failed check, and every text in `mentions` has to occur
// somewhere in the message, in whatever order.
struct Broken {
    const char* what;
    // An owned string and not a literal, because guard() puts some of the scenes together at run
    // time.
    std::string scene;
    std::vector<std::string> mentions;  // besides the file name
};

// One object with a probe whose fields the case sets, next to a few objects references can reach.
std::string guard(const std::string& fields) {
    // The text goes in unchanged after the type and a comma, so it must be one or more JSON
    // members without braces: "count": "3" becomes {"type": "Probe", "count": "3"}. Empty text
    // would leave a stray comma and fail as malformed JSON instead. The two objects named Cell
    // make /Yard/Cell ambiguous, while Gate is unique and has no components.
    return R"({"objects": [{"name": "Yard", "children": [{"name": "Cell"}, {"name": "Cell"}, {"name": "Gate"}]},
        {"name": "Guard", "components": [{"type": "Probe", )" +
           fields + R"(}]}]})";
}

TEST_F(Errors, EveryBrokenSceneFailsNamingTheFileTheObjectAndTheField) {
    const Broken cases[] = {
        {"malformed JSON",
         "{\"objects\": [\n  {\"name\": \"A\",, }]}",
         {"malformed JSON at byte 30 (line 2, column 16)"}},
        {"a key twice", R"({"objects": [{"name": "A", "tag": "x", "tag": "y"}]})", {"key 'tag' appears twice"}},
        {"not a scene", R"({"objects": [], "lights": []})", {"unknown key 'lights'"}},
        {"no name",
         R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})",
         {"/A/(unnamed object)", "needs a \"name\""}},
        {"name with a slash", R"({"objects": [{"name": "A/B"}]})", {"/A/B", "cannot be a name"}},
        {"unknown object key",
         R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
         {"/A", "unknown key 'postion' (did you mean 'position'?)"}},
        {"short position",
         R"({"objects": [{"name": "A", "position": [1, 2]}]})",
         {"/A", "\"position\" must be [x, y, z]"}},
        {"unknown layer",
         R"({"settings": {"physics": {"layers": ["Default", "Player"]}}, "objects": [{"name": "A", "layer": "Playr"}]})",
         {"/A", "layer 'Playr' is not listed", "did you mean 'Player'?", "listed: Default, Player"}},
        {"layer out of range", R"({"objects": [{"name": "A", "layer": 32}]})", {"/A", "outside 0..31"}},
        {"unknown type",
         R"({"objects": [{"name": "Guard", "components": [{"type": "Prob"}]}]})",
         {"/Guard", "unknown component type 'Prob' (did you mean 'Probe'?)"}},
        {"unknown field",
         guard(R"("cuont": 1)"),
         {"/Guard", "Probe.cuont: unknown field (did you mean 'count'?)", "Probe fields: count, speed, flag"}},
        {"wrong type", guard(R"("count": "3")"), {"/Guard", "Probe.count", "expected an integer"}},
        {"enabled not a flag", guard(R"("enabled": "yes")"), {"/Guard", "Probe.enabled"}},
        {"dangling reference",
         guard(R"("target": "/Yard/Gaet")"),
         {"/Guard", "Probe.target", "no object at '/Yard/Gaet': /Yard has no child named 'Gaet'"}},
        {"bare path", guard(R"("target": "Yard")"), {"/Guard", "Probe.target", "must start with '/'"}},
        {"above the roots",
         guard(R"("target": "../../Yard")"),
         {"/Guard", "Probe.target", "goes above the scene's roots"}},
        {"ambiguous path",
         guard(R"("points": ["/Yard/Gate", "/Yard/Cell"])"),
         {"/Guard", "Probe.points", "item 1", "'/Yard/Cell' is ambiguous: /Yard has 2 children named 'Cell'"}},
        {"no such component", guard(R"("mark": "/Yard/Gate#Marker")"), {"/Guard", "Probe.mark", "has no Marker"}},
        {"unknown operation",
         guard(R"("onClick": "/Guard#Probe.clik")"),
         {"/Guard", "Probe.onClick", "no operation 'clik'"}},
        {"missing prefab",
         R"({"objects": [{"name": "Street", "children": [{"prefab": "nope"}]}]})",
         {"/Street/(instance of nope)", "prefab 'nope' does not exist", "nope.json"}},
        {"prefab cycle", R"({"objects": [{"prefab": "loopA"}]})", {"prefab cycle: loopA -> loopB -> loopA"}},
        {"error inside a prefab",
         R"({"objects": [{"prefab": "badcrook", "name": "Crook"}]})",
         {"prefab 'badcrook' (from broken.json)", "/Crook/Body", "Probe.count", "expected an integer"}},
        {"override path",
         R"({"objects": [{"prefab": "crook", "overrides": {"Body/Hed": {"active": false}}}]})",
         {"/crook", "overrides", "/crook/Body has no child named 'Hed'"}},
        {"override of a missing component",
         R"({"objects": [{"prefab": "crook", "components": [{"type": "Marker", "id": 1}]}]})",
         {"/crook", "Marker: no such component", "it has: Probe", "addComponents"}},
        {"override of one of two",
         R"({"objects": [{"prefab": "crook", "overrides": {"Body": {"components": [{"type": "Marker", "id": 1}]}}}]})",
         {"/crook/Body", "2 components of this type", "Marker[1]"}},
        {"unknown override field",
         R"({"objects": [{"prefab": "crook", "components": [{"type": "Probe", "lable": "x"}]}]})",
         {"/crook", "Probe.lable: unknown field (did you mean 'label'?)"}},
        {"prefab key on an override",
         R"({"objects": [{"prefab": "crook", "overrides": {"Body": {"prefab": "crook"}}}]})",
         {"/crook/Body", "unknown key 'prefab'"}},
    };
    // Stands in the scene in play before the first broken load, so that its survival can be
    // checked after the last.
    SceneObject& before = engine.scene().createObject("Before");
    for (const Broken& c : cases) {
        // loadError() hands back the error text instead of throwing, so the loop goes on to the
        // next case after a failure.
        std::string message = loadError(c.scene);
        EXPECT_NE(message.find("broken.json"), std::string::npos) << c.what << ": " << message;
        for (const std::string& m : c.mentions)
            EXPECT_NE(message.find(m), std::string::npos) << c.what << ": expected \"" << m << "\" in: " << message;
    }
    // No component of any broken scene woke or was torn down with callbacks; the scene in play stays.
    EXPECT_TRUE(events.empty()) << events.size() << " callbacks ran";
    // Comparing addresses shows that it is the same object, not one rebuilt under the same name.
    EXPECT_EQ(engine.scene().findByPath("/Before"), &before);
}

}  // namespace
}  // namespace engine::testing
