/*
 * Checks how a renderer's look follows the material it names, how a scene's materials are checked,
 * how a broken material table is refused and how a trail's points come and go. The engine tests
 * run on a fixture whose scratch folder holds the materials white, red and glass. Time passes
 * there through frames(), 0.02 s a frame, so 50 frames make one second and the expected colours
 * and point counts follow from that. The shipped table is loaded straight from the game's content
 * folder, with no engine at all.
 */
#include "RenderFixture.hpp"
#include "engine/render/MaterialTable.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"

namespace engine::testing {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};

// Compares channel by channel with a small tolerance, because blended colours come out of float
// arithmetic. The checks are non-fatal, so one call can report several wrong channels, and `what`
// tells which call it was.
void expectColor(const Color& actual, const Color& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5) << what;
}

class Materials : public RenderTest {
protected:
    // The scene object owns the renderer, so the returned reference is good for as long as that
    // object lives.
    MeshRenderer& box(const std::string& material, const std::string& name = "Box") {
        SceneObject& o = scene().createObject(name);
        o.setActive(false);  // so the designer value is in place when it wakes, as after a scene load
        auto& r = o.addComponent<MeshRenderer>();
        r.material = material;
        o.setActive(true);
        return r;
    }
};

TEST_F(Materials, SwapPutsTheMaterialOnAndAnUnknownNameChangesNothing) {
    MeshRenderer& r = box("white");
    expectColor(r.look().color, kWhite, "woken with its designer material");
    EXPECT_TRUE(r.setMaterial("glass"));
    EXPECT_EQ(r.materialName(), "glass");
    EXPECT_TRUE(r.look().transparent);

    LogCapture log;
    // A refused name returns false and is logged with the object's path, while the name and the
    // look of the last good material both stay.
    EXPECT_FALSE(r.setMaterial("blak"));
    EXPECT_TRUE(log.contains("MeshRenderer on /Box: unknown material 'blak'"));
    EXPECT_EQ(r.materialName(), "glass");
    EXPECT_TRUE(r.look().transparent);
}

TEST_F(Materials, BlendToMovesTheColourOverTheSecondsThenPutsTheMaterialOn) {
    MeshRenderer& r = box("white");
    frames(1);
    ASSERT_TRUE(r.blendTo("red", 1.0f));
    // 25 frames are 0.5 s of the 1 s blend, so green and blue have gone from 1 to 0.5 while red
    // stays at 1 in both materials.
    frames(25);
    expectColor(r.look().color, {1, 0.5f, 0.5f, 1}, "half way after half the time");
    EXPECT_TRUE(r.blending());
    frames(25);
    expectColor(r.look().color, kRed, "there at the end");
    EXPECT_FALSE(r.blending());
    EXPECT_EQ(r.materialName(), "red");

    r.blendTo("glass", 1.0f);
    frames(10);
    EXPECT_TRUE(r.look().transparent) << "part-way towards a see-through material it is drawn see-through";
    r.setMaterial("white");
    // The dropped blend had run 10 frames, so 40 more would bring it to its full 50. Had it
    // survived the swap, the box would be glass by now.
    frames(40);
    expectColor(r.look().color, kWhite, "a swap ends the blend that was running");
}

TEST_F(Materials, LerpTowardsStepsByTheFractionOfWhatRemains) {
    MeshRenderer& r = box("white");
    // Each call moves by a fraction of the remaining distance, not of the whole: green goes 1,
    // then 0.5, then 0.25. A fraction of 4 would overshoot to -0.5 without the clamp.
    r.lerpTowards("red", 0.5f);
    expectColor(r.look().color, {1, 0.5f, 0.5f, 1}, "one step of one half");
    r.lerpTowards("red", 0.5f);
    expectColor(r.look().color, {1, 0.25f, 0.25f, 1}, "half of what remained");
    r.lerpTowards("red", 4.0f);
    expectColor(r.look().color, kRed, "the fraction is clamped to 1");
}

TEST_F(Materials, SceneIsCheckedInItsFirstFrameInactiveObjectsIncluded) {
    auto city = std::make_unique<Scene>(engine, "city", 1);
    city->beginBuilding();
    // The scene defines its own white, a grey of 0.5, to compete with the fixture's pure white.
    // The material named broken has a channel of 2, outside 0..1.
    city->setSettings(nlohmann::json::parse(R"({"materials": {
        "white": {"color": [0.5, 0.5, 0.5]},
        "broken": {"color": [2, 0, 0]}
    }})"));
    SceneObject& hidden = city->createObject("Hidden");
    // Switched off before its renderer is added, so the report about it has to come from the check
    // of the whole scene and not from the renderer waking.
    hidden.setActive(false);
    hidden.addComponent<MeshRenderer>().material = "missing";
    SceneObject& odd = city->createObject("Odd");
    auto& oddShape = odd.addComponent<SkinnedMeshRenderer>();
    oddShape.shape = "cube";
    SceneObject& local = city->createObject("Local");
    auto& localWhite = local.addComponent<MeshRenderer>();
    localWhite.material = "white";

    // The capture has to exist before the scene becomes active, or messages logged during the
    // switch would be missed.
    LogCapture log;
    // Ownership moves to the engine and `city` is empty afterwards. The references taken above
    // still point into the scene, which lives on.
    engine.scenes().setActive(std::move(city));
    frames(1);
    EXPECT_EQ(log.count("MeshRenderer on /Hidden: unknown material 'missing'"), 1);
    EXPECT_EQ(log.count("SkinnedMeshRenderer on /Odd: unknown shape 'cube'"), 1);
    EXPECT_TRUE(log.contains("scene 'city' settings: material 'broken': 'color' channels must be within 0..1"));
    expectColor(localWhite.look().color, {0.5f, 0.5f, 0.5f, 1}, "the scene's own material wins over the game's");
    // An unknown shape is reported but not fatal: the renderer falls back to a box.
    EXPECT_EQ(oddShape.shapeKind(), ShapedRenderer::Shape::Box);

    hidden.setActive(true);
    frames(1);
    EXPECT_EQ(log.count("unknown material 'missing'"), 1) << "waking later does not report it again";
}

TEST_F(Materials, BrokenTableFileFailsNamingTheFileAndTheMaterial) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The first text lacks its last brace. It is 28 bytes long, so the parser fails at byte 29,
    // one past the end.
    const Case cases[] = {
        {R"({"red": {"color": [1, 0, 0]})", "malformed JSON at byte 29 (line 1, column 29)"},
        {R"(["red"])", "expected an object of materials by name"},
        {R"({"red": {"colour": [1, 0, 0]}})", "material 'red': unknown key 'colour'"},
        {R"({"red": {"transparent": true}})", "material 'red': missing 'color'"},
        {R"({"red": {"color": "#ff00"}})", "material 'red': 'color': expected a colour"},
        {R"({"red": {"color": [1, 0, 0], "transparent": "yes"}})", "'transparent' must be true or false"},
    };
    for (const Case& c : cases) {
        std::filesystem::path file = root / "config" / "bad.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // load() reads it. Each case overwrites the one before.
        std::ofstream(file) << c.text;
        try {
            MaterialTable::load(file);
            // Non-fatal, so one table that loads by mistake does not hide the results of the cases
            // after it.
            ADD_FAILURE() << "loaded: " << c.text;
        } catch (const MaterialError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("bad.json: "), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST(ShippedMaterials, TheGameTableLoads) {
    MaterialTable table = MaterialTable::load(std::filesystem::path(PRECINCT_CONTENT_DIR) / "config" / "materials.json");
    EXPECT_NE(table.find("white"), nullptr);
    EXPECT_TRUE(table.find("building_seethrough")->transparent);
}

using Trails = RenderTest;

TEST_F(Trails, KeepsABoundedListOfRecentPointsWhileEmitting) {
    SceneObject& car = scene().createObject("Car");
    auto& trail = car.addComponent<TrailRenderer>();
    trail.maxPoints = 5;
    trail.lifetime = 0.5f;
    // Ten positions, x = 0 to 9, are laid one per frame. With room for five points the oldest drop
    // out, which leaves 5 at the front and 9 at the back.
    for (int i = 0; i < 10; ++i) {
        car.setPosition({static_cast<float>(i), 0, 0});
        frames(1);
    }
    // Fatal on purpose, since back() and front() below need a list that is not empty.
    ASSERT_EQ(trail.points().size(), 5u);
    EXPECT_EQ(trail.points().back().position, (Vec3{9, 0, 0}));
    EXPECT_EQ(trail.points().front().position, (Vec3{5, 0, 0}));

    // Five frames are 0.1 s, too short for the oldest point to reach its 0.5 s lifetime, so the
    // count would change only if new points were laid.
    frames(5);
    EXPECT_EQ(trail.points().size(), 5u) << "standing still lays no new points";
    trail.emitting = false;
    // The jump would lay a point if the trail still emitted. The 30 frames after it are 0.6 s,
    // longer than the 0.5 s lifetime, so the old points have gone too.
    car.setPosition({20, 0, 0});
    frames(30);
    EXPECT_TRUE(trail.points().empty()) << "not emitting: no new points, the old ones fade";
}

}  // namespace
}  // namespace engine::testing
