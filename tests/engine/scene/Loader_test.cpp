/*
 * Checks how scene JSON becomes live objects: field values, hierarchy, layers, path references and
 * the order of lifecycle calls. A test hands inline JSON to the fixture's load, which builds the
 * scene, makes it active and wakes it, then looks objects up by path and compares them with the
 * text. The lifecycle test instead reads the journal that Probe components write into as they wake
 * and start. The one failure case goes through loadError, which returns the exception's message
 * for matching.
 */
#include "SceneFixture.hpp"
#include "tests/engine/core/Lamp.hpp"

namespace engine::testing {
namespace {

using Loader = SceneTest;

// A component that keeps a role by reference.
class Lamplighter : public Component {
public:
    // Typed as the role Lamp, not as StreetLamp, so the loader has to match the component by what
    // it can act as; the type name in the JSON differs from the field's type.
    Ref<Lamp> lamp;
    static void describe(TypeBuilder<Lamplighter>& t) { t.field("lamp", &Lamplighter::lamp); }
};

TEST_F(Loader, ARoleReferenceFindsTheComponentThatTakesTheRoleAndRefusesAnObjectWithout) {
    // The fixture registers Probe and Marker alone, so these two types must be added before the
    // JSON that names them is loaded.
    engine.types().add<StreetLamp>("StreetLamp");
    engine.types().add<Lamplighter>("Lamplighter");
    // Marker comes first on Corner, so a loader that took the object's first component would fail
    // here. The path "/Corner" has no "#Type" part; the field's type decides which component is
    // meant.
    load(R"({"objects": [{"name": "Corner", "components": [{"type": "Marker"}, {"type": "StreetLamp"}]},
        {"name": "Man", "components": [{"type": "Lamplighter", "lamp": "/Corner"}]}]})");
    Lamplighter& man = *at("/Man").getComponent<Lamplighter>();
    ASSERT_TRUE(man.lamp);
    man.lamp->light();
    EXPECT_EQ(at("/Corner").getComponent<StreetLamp>()->lit, 1);

    // Same scene without the StreetLamp. The object is found but nothing on it fits the field,
    // which must be an error and not an empty reference.
    std::string error = loadError(R"({"objects": [{"name": "Corner", "components": [{"type": "Marker"}]},
        {"name": "Man", "components": [{"type": "Lamplighter", "lamp": "/Corner"}]}]})");
    EXPECT_NE(error.find("broken.json: /Man: Lamplighter.lamp: '/Corner' has no component of the field's type"),
              std::string::npos)
        << error;
}

TEST_F(Loader, FieldsOfEveryKindAreSetFromTheFile) {
    // Covers the spellings a field accepts: a plain path for an object, "path#Type" for a
    // component, "path#Type.op" for a binding, and arrays for vectors and lists. Guard also lists
    // itself in points, so an object may refer to itself. "enabled" is not among Probe's described
    // fields; it sets the state of the component itself.
    load(R"({"name": "yard", "settings": {"fog": 0.5}, "objects": [
        {"name": "Gate", "components": [{"type": "Marker", "id": 7}]},
        {"name": "Guard", "components": [{"type": "Probe", "count": 5, "speed": 2.5, "flag": true,
            "label": "需要更多钱", "offset": [1, 2, -3], "tint": "#ff000080", "target": "/Gate",
            "mark": "/Gate#Marker", "points": ["/Gate", "/Guard"], "costs": [1100, 1300],
            "onClick": "/Guard#Probe.click", "enabled": false}]}
    ]})");
    EXPECT_EQ(engine.scene().name(), "yard");
    EXPECT_EQ(engine.scene().settings(), nlohmann::json({{"fog", 0.5}}));
    Probe& p = probe("/Guard");
    EXPECT_EQ(p.count, 5);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.label, "需要更多钱");
    EXPECT_EQ(p.offset, (Vec3{1, 2, -3}));
    // Two hex digits per channel, alpha last: ff gives 1, 00 gives 0, and 80 is 128, so alpha is
    // 128/255, about 0.502.
    EXPECT_EQ(p.tint, (Color{1, 0, 0, 128.0f / 255.0f}));
    EXPECT_EQ(p.target, &at("/Gate"));
    EXPECT_EQ(p.mark, at("/Gate").getComponent<Marker>());
    EXPECT_EQ(p.mark->id, 7);
    EXPECT_EQ(p.points, (std::vector<Ref<SceneObject>>{&at("/Gate"), &at("/Guard")}));
    EXPECT_EQ(p.costs, (std::vector<int>{1100, 1300}));
    EXPECT_FALSE(p.enabled());
    // The Probe is disabled, yet its operation still runs: being disabled does not block a
    // binding.
    p.onClick.call();
    EXPECT_EQ(p.clicks, 1);
}

TEST_F(Loader, HierarchyTagsLayersAndLocalTransforms) {
    // In the array form a layer's number is its index, and null leaves a number unnamed: Default
    // is 0, 1 has no name, Player is 2. Shop shows that a bare number works without any name for
    // it.
    load(R"({"settings": {"physics": {"layers": ["Default", null, "Player"]}}, "objects": [
        {"name": "City", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2], "children": [
            {"name": "Prison", "tag": "prison", "layer": "Player", "position": [0, 0, 1]},
            {"name": "Shop", "layer": 9, "children": [{"name": "Till"}]}
        ]},
        {"name": "Sky"}
    ]})");
    // The JSON has no "name", so the scene is called after the file name that load passes in,
    // "test.json", less its extension.
    EXPECT_EQ(engine.scene().name(), "test");
    ASSERT_EQ(engine.scene().roots().size(), 2u);
    EXPECT_EQ(engine.scene().roots()[1]->name(), "Sky");
    SceneObject& city = at("/City");
    ASSERT_EQ(city.childCount(), 2u);
    EXPECT_EQ(city.child(0)->name(), "Prison");
    EXPECT_EQ(city.child(1)->name(), "Shop");
    EXPECT_EQ(at("/City/Shop/Till").parent(), city.child(1));

    SceneObject& prison = at("/City/Prison");
    EXPECT_EQ(prison.tag(), "prison");
    EXPECT_EQ(prison.layer(), 2);
    EXPECT_EQ(at("/City/Shop").layer(), 9);
    EXPECT_EQ(at("/Sky").tag(), "Untagged");
    // Values are local: one unit forward of a city turned right and scaled by 2 is two units right.
    EXPECT_EQ(prison.localPosition(), (Vec3{0, 0, 1}));
    // Worked through: (0, 0, 1) scaled by 2 is (0, 0, 2), turned 90 degrees about y is (2, 0, 0),
    // and adding the city's (10, 0, 0) gives (12, 0, 0). The rotation is computed in floats, hence
    // the tolerance.
    Vec3 world = prison.position();
    EXPECT_NEAR(world.x, 12.0f, 1e-4);
    EXPECT_NEAR(world.z, 0.0f, 1e-4);
    EXPECT_TRUE(approximately(city.localRotation(), Quat::euler(0, 90, 0)));
    EXPECT_EQ(city.localScale(), (Vec3{2, 2, 2}));
}

TEST_F(Loader, LayerNamesMayAlsoMapToNumbers) {
    load(R"({"settings": {"physics": {"layers": {"Traffic": 12}}}, "objects": [{"name": "Car", "layer": "Traffic"}]})");
    EXPECT_EQ(at("/Car").layer(), 12);
}

TEST_F(Loader, ReferencesMayPointForwardAbsoluteOrRelative) {
    // Every reference here names something defined later in the file, or relative to its holder.
    load(R"({"objects": [
        {"name": "Station", "components": [{"type": "Probe", "label": "station", "target": "/Town/Bank",
            "mark": "./Desk#Marker", "points": [".", "./Desk", "../Town/Bank"],
            "onClick": "/Town/Bank#Probe.click"}],
         "children": [{"name": "Desk", "components": [{"type": "Marker", "id": 3},
            {"type": "Probe", "label": "desk", "target": "..", "mark": "../../Town/Bank#Marker"}]}]},
        {"name": "Town", "children": [{"name": "Bank", "components": [{"type": "Marker"}, {"type": "Probe", "label": "bank"}]}]}
    ]})");
    Probe& station = probe("/Station");
    EXPECT_EQ(station.target, &at("/Town/Bank"));
    EXPECT_EQ(station.mark->id, 3);
    // "." is the object holding the Probe and "./Desk" its child. Station is a root, so ".." from
    // it leads to the top level of the scene, where Town is found.
    EXPECT_EQ(station.points, (std::vector<Ref<SceneObject>>{&at("/Station"), &at("/Station/Desk"), &at("/Town/Bank")}));
    // Recorded inside awake. Bank comes later in the file than Station, so all objects must exist
    // and references be resolved before the first awake runs.
    EXPECT_EQ(station.targetAtAwake, "Bank");
    station.onClick.call();
    EXPECT_EQ(probe("/Town/Bank").clicks, 1);
    Probe& desk = probe("/Station/Desk");
    EXPECT_EQ(desk.target, &at("/Station"));
    EXPECT_EQ(desk.mark, at("/Town/Bank").getComponent<Marker>());
}

// Repeated names are legal in themselves. Driver's path starts at Driver, so the two Lanes at the
// top level do not make it ambiguous.
TEST_F(Loader, SiblingsMayShareANameWhileNoReferenceGoesThroughIt) {
    load(R"({"objects": [
        {"name": "Lane", "children": [{"name": "Cone"}, {"name": "Cone"}, {"name": "Sign"}]},
        {"name": "Lane", "children": [{"name": "Cone"}]},
        {"name": "Driver", "components": [{"type": "Probe", "target": "./Lane/Sign"}],
         "children": [{"name": "Lane", "children": [{"name": "Sign"}]}]}
    ]})");
    EXPECT_EQ(engine.scene().roots()[0]->childCount(), 3u);
    // The first top-level Lane has a Sign too, so checking the name would prove nothing; two steps
    // up must arrive at Driver.
    EXPECT_EQ(probe("/Driver").target->parent()->parent(), &at("/Driver"));
}

TEST_F(Loader, ObjectsWakeInSceneOrderAndStartOnlyAfterEveryoneWoke) {
    load(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "label": "a"}], "children": [
            {"name": "Hidden", "active": false, "components": [{"type": "Probe", "label": "hidden"}],
             "children": [{"name": "Below", "components": [{"type": "Probe", "label": "below"}]}]}]},
        {"name": "B", "components": [{"type": "Probe", "label": "b"}, {"type": "Probe", "label": "off", "enabled": false}]}
    ]})");
    // A disabled component still wakes; it is enabled (and started) only when switched on.
    EXPECT_EQ(events, (Journal{"a.awake", "a.onEnable", "b.awake", "b.onEnable", "off.awake"}));
    // Start waits for the next frame, and "off" gets none because it was never enabled.
    frames(1);
    EXPECT_EQ(events, (Journal{"a.awake", "a.onEnable", "b.awake", "b.onEnable", "off.awake", "a.start", "b.start"}));

    events.clear();
    // Activation wakes the whole subtree before setActive returns, parent first. Below was never
    // inactive itself; it was held back by its parent.
    at("/A/Hidden").setActive(true);
    EXPECT_EQ(events, (Journal{"hidden.awake", "hidden.onEnable", "below.awake", "below.onEnable"}));
    frames(1);
    EXPECT_EQ(events, (Journal{"hidden.awake", "hidden.onEnable", "below.awake", "below.onEnable", "hidden.start",
                               "below.start"}));
}

}  // namespace
}  // namespace engine::testing
