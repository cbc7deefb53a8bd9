/*
 * Checks how physics settings are read from JSON and how long they stay in force. The parsing
 * tests call fromJson directly and look at both the result and the log, because a bad entry is
 * reported and skipped while its neighbours still apply. The scene tests go through setActive: a
 * scene's own settings hold from its first step and give way to the defaults when it is replaced,
 * whereas settings made in code outlast a switch to a scene that brings none.
 */
#include "engine/physics/PhysicsSettings.hpp"

#include "PhysicsFixture.hpp"

namespace engine::testing {
namespace {

using Settings = PhysicsTest;

TEST_F(Settings, SceneFileFormat) {
    LogCapture log;
    // In the array form a name's position is its layer number, so "Player" is 8 and "Sensor" is 9.
    // Ignored pairs may use names or bare numbers, and layer 12 needs no name to take part. The
    // unknown "Ghost" costs only its own pair.
    auto s = PhysicsSettings::fromJson(nlohmann::json::parse(R"({
        "gravity": [0, -20, 0],
        "layers": ["Default", "", "", "", "", "", "", "", "Player", "Sensor"],
        "ignore": [["Sensor", "Sensor"], [8, 12], ["Ghost", "Default"]]
    })"),
                                       "scene City");
    EXPECT_EQ(s.gravity, (Vec3{0, -20, 0}));
    EXPECT_EQ(s.layers.index("Player"), 8);
    EXPECT_EQ(s.layers.name(9), "Sensor");
    EXPECT_FALSE(s.layers.collide(9, 9));
    EXPECT_FALSE(s.layers.collide(12, 8)) << "pairs are symmetric";
    EXPECT_TRUE(s.layers.collide(8, 9));
    EXPECT_TRUE(s.layers.collide(0, 0));
    EXPECT_EQ(log.count("physics settings of scene City: \"ignore\" names unknown layer \"Ghost\""), 1);

    // The object form works both ways round: a string value is the name for a numbered key, and a
    // number value is the layer for a named key.
    auto named =
        PhysicsSettings::fromJson(nlohmann::json::parse(R"({"layers": {"10": "Region", "x": "Bad"}})"), "scene 2");
    EXPECT_EQ(named.layers.index("Region"), 10);
    EXPECT_EQ(named.layers.name(0), "Default") << "names not given stay as they were";

    auto byName = PhysicsSettings::fromJson(nlohmann::json::parse(R"({"layers": {"Player": 8, "Far": 40}})"), "scene 3");
    EXPECT_EQ(byName.layers.index("Player"), 8) << "the form scene files use for layer names";
    EXPECT_EQ(log.count("\"Far\" the number 40, not a layer 0..31"), 1);
    EXPECT_TRUE(log.contains("\"layers\" key \"x\" is not a layer number"));
}

TEST_F(Settings, BadEntriesAreSkippedAndTheRestApplies) {
    LogCapture log;
    auto s = PhysicsSettings::fromJson(nlohmann::json::parse(R"({
        "gravity": "down", "layers": ["Default", 7, "Sensor"], "ignore": [["Sensor"], ["Sensor", "Default"]], "drag": 1
    })"),
                                       "scene 1");
    // The unusable gravity leaves the default in place. The bad name at position 1 does not shift
    // the ones after it, so "Sensor" is still layer 2.
    EXPECT_EQ(s.gravity, (Vec3{0, -9.81f, 0}));
    EXPECT_EQ(s.layers.index("Sensor"), 2);
    EXPECT_FALSE(s.layers.collide(2, 0));
    for (const char* problem : {"\"gravity\" must be three numbers", "name of layer 1 must be a string",
                                "\"ignore\" entry [\"Sensor\"] is not a pair", "unknown key \"drag\""})
        EXPECT_TRUE(log.contains(problem)) << problem;
}

TEST_F(Settings, AScenesSettingsLastAsLongAsTheScene) {
    auto city = std::make_unique<Scene>(engine, "City", 1);
    // The settings are in place before the scene becomes active, so the very first step already
    // obeys them. Neither object is given a position, so the two overlap, and only the ignored
    // pair keeps the sensor quiet.
    city->setSettings(nlohmann::json::parse(R"({"physics": {"gravity": [0, -5, 0], "layers": {"9": "Sensor"},
                                                             "ignore": [["Sensor", "Default"]]}})"));
    city->beginBuilding();
    SceneObject& sensor = city->createObject("Sensor");
    sensor.setLayer(9);
    auto& volume = sensor.addComponent<SphereCollider>();
    volume.isTrigger = true;
    SceneObject& crate = city->createObject("Crate");
    crate.addComponent<BoxCollider>();
    crate.addComponent<Rigidbody>();
    probe(sensor, "sensor");
    engine.scenes().setActive(std::move(city));
    steps(1);
    EXPECT_EQ(world->gravity(), (Vec3{0, -5, 0}));
    EXPECT_EQ(world->layerIndex("Sensor"), 9);
    EXPECT_TRUE(of("sensor").empty()) << "the sensor ignores the crate from the first step";

    world->setLayerCollision("Sensor", "Default", true);  // game code may change them afterwards
    // The overlap was there all along; allowing the pair makes the next step report it as a fresh
    // enter.
    steps(1);
    EXPECT_EQ(of("sensor"), (Journal{"sensor.enter(Crate)"}));

    engine.scenes().setActive(std::make_unique<Scene>(engine, "Start", 0));
    // These checks run before any step, so the switch itself must restore the defaults and empty
    // the world, tracked pairs included.
    EXPECT_EQ(world->gravity(), (Vec3{0, -9.81f, 0}));
    EXPECT_EQ(world->layerIndex("Sensor"), -1);
    EXPECT_EQ(world->colliderCount(), 0u);
    EXPECT_EQ(world->bodyCount(), 0u);
    EXPECT_EQ(world->pairCount(), 0u);
    // Steps the emptied world, so that anything still held from the old scene would be used here.
    steps(2);
}

TEST_F(Settings, CodeSetLayersSurviveAScenesWithoutSettings) {
    world->setLayerName(9, "Sensor");
    world->setLayerCollision(9, 9, false);
    engine.scenes().setActive(std::make_unique<Scene>(engine, "Plain", 2));
    steps(1);
    EXPECT_FALSE(world->layersCollide(9, 9));
    // Layers 0 and 9 give bits 1 and 512, a mask of 513.
    EXPECT_EQ(world->layerMask({"Default", "Sensor"}), (1u << 0) | (1u << 9));
}

}  // namespace
}  // namespace engine::testing
