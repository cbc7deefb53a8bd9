// What the renderer is handed each frame: every enabled shape on an active object at its world pose
// and in its material, posed figures, effects and the sun.
#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/draw/SceneCollector.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/OffscreenIndicator.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "tests/app/desktop/DesktopFixture.hpp"

namespace desktop {
namespace {

// Builds small scenes in the fixture's engine, collects them and inspects the lists the renderer
// would draw from. shape() attaches a mesh renderer to an object, collect() aims a fixed camera
// and fills out, and apply() carries a point of the unit mesh through an item's matrix to its
// world place. Tests that involve animation or particles run frames before collecting, because
// those states advance with the engine.
class SceneCollectorTest : public testing::DesktopTest {
protected:
    // Returns the component itself, so a test can go on to change its offset, material or enabled
    // state.
    engine::MeshRenderer& shape(engine::SceneObject& o, const char* kind, engine::Vec3 size, const char* material = "red") {
        auto& r = o.addComponent<engine::MeshRenderer>();
        r.shape = kind;
        r.size = size;
        r.setMaterial(material);
        return r;
    }
    // The returned reference is to the shared out member, so the next call changes what an earlier
    // result shows. Copy any value that must outlive it. Tests that collect twice also rely on out
    // being refilled, not appended to.
    const CollectedScene& collect() {
        view = CameraView({0, 10, -20}, engine::Quat::euler(20, 0, 0), Lens{}, 540, 960);
        collector.collect(engine, view, out);
        return out;
    }
    static glm::mat4 model(const ShapeItem& item) { return item.model; }
    // With w at 1 the translation takes part, so the result is a world position and not a
    // direction.
    static glm::vec3 apply(const ShapeItem& item, glm::vec3 local) { return glm::vec3(model(item) * glm::vec4(local, 1.0f)); }

    SceneCollector collector;
    CollectedScene out;
    CameraView view;
};

TEST_F(SceneCollectorTest, ShapesSitWhereTheEngineSaysUnderTurnedAndScaledParents) {
    engine::SceneObject& parent = scene().createObject("Block");
    parent.setPosition({5, 0, 3});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    engine::SceneObject& child = scene().createObject("Roof", &parent);
    child.setLocalPosition({1, 2, 0});
    child.setLocalEulerAngles({0, 0, 30});
    auto& r = shape(child, "box", {1, 0.5f, 3});
    r.offset = {0, 0.25f, 0};

    const CollectedScene& s = collect();
    ASSERT_EQ(s.shapes.size(), 1u);
    const ShapeItem& item = s.shapes[0];
    // Corners of the unit box land where the engine puts the renderer's corners.
    for (glm::vec3 corner : {glm::vec3(0.5f, 0.5f, 0.5f), glm::vec3(-0.5f, -0.5f, 0.5f), glm::vec3(0.5f, -0.5f, -0.5f)}) {
        // Size is applied before the offset, so the offset is not scaled by it. Corner (0.5, 0.5,
        // 0.5) becomes (0.5, 0.5, 1.5), since 0.5 × 0.5 + 0.25 = 0.5, and the lower corner's y
        // becomes 0. The engine then adds the child's and parent's transforms.
        engine::Vec3 local{corner.x * 1.0f, corner.y * 0.5f + 0.25f, corner.z * 3.0f};
        engine::Vec3 expected = child.transformPoint(local);
        glm::vec3 got = apply(item, corner);
        EXPECT_NEAR(got.x, expected.x, 1e-4f);
        EXPECT_NEAR(got.y, expected.y, 1e-4f);
        EXPECT_NEAR(got.z, expected.z, 1e-4f);
    }
    EXPECT_FLOAT_EQ(item.colour.r, 1.0f);
    EXPECT_FALSE(item.transparent);
    EXPECT_TRUE(item.castsShadow);
}

TEST_F(SceneCollectorTest, HiddenThingsAreLeftOut) {
    engine::SceneObject& shown = scene().createObject("Shown");
    shape(shown, "sphere", {1, 1, 1});
    engine::SceneObject& off = scene().createObject("Off");
    // This object is itself active; only its parent is switched off, so the collector has to
    // respect the whole chain of parents.
    shape(scene().createObject("UnderOff", &off), "box", {1, 1, 1});
    off.setActive(false);
    shape(scene().createObject("Disabled"), "box", {1, 1, 1}).setEnabled(false);
    engine::SceneObject& gone = scene().createObject("Gone");
    shape(gone, "box", {1, 1, 1});
    // No frame runs before the collect, so a destroyed object must be left out at once.
    scene().destroy(gone);

    const CollectedScene& s = collect();
    ASSERT_EQ(s.shapes.size(), 1u);
    // The hidden shapes are all boxes, so a sphere proves that the right one was kept.
    EXPECT_EQ(s.shapes[0].shape, gl::Primitive::Sphere);
}

TEST_F(SceneCollectorTest, SeeThroughMaterialsAreMarkedAndCastNoShadow) {
    engine::SceneObject& building = scene().createObject("Building");
    building.setPosition({0, 0, 30});
    auto& r = shape(building, "box", {4, 10, 4});
    engine::SceneObject& tile = scene().createObject("Tile");
    shape(tile, "plane", {3, 1, 3});

    collect();
    ASSERT_EQ(out.shapes.size(), 2u);
    EXPECT_TRUE(out.shapes[0].castsShadow);
    EXPECT_FALSE(out.shapes[1].castsShadow) << "a flat tile has no shadow of its own";
    // Copied as a number because the next collect overwrites out. The building's origin lies about
    // 50.4 along the view at z 30 (50·cos 20° + 10·sin 20°) and about 78.6 at z 60.
    float near = out.shapes[0].depth;

    r.setMaterial("glass");
    building.setPosition({0, 0, 60});
    collect();
    EXPECT_TRUE(out.shapes[0].transparent);
    EXPECT_FALSE(out.shapes[0].castsShadow);
    EXPECT_GT(out.shapes[0].depth, near) << "sorting back to front needs the distance along the view";
}

TEST_F(SceneCollectorTest, TheRenderersGroundStaysUnderTheScenesLowestGround) {
    // With no shapes at all, the ground falls back to just under zero.
    EXPECT_FLOAT_EQ(collect().groundY, -0.02f);
    engine::SceneObject& water = scene().createObject("Water");
    water.setPosition({0, -0.35f, 0});
    shape(water, "plane", {300, 1, 100}, "glass");
    engine::SceneObject& hole = scene().createObject("Manhole");
    hole.setPosition({0, -2, 0});
    shape(hole, "plane", {1, 1, 1});  // a small mark is not ground
    // The result is 0.02 below the water: -0.35 - 0.02 = -0.37. Had the manhole counted, it would
    // be -2.02. The water counts although its material is transparent.
    EXPECT_NEAR(collect().groundY, -0.37f, 1e-4f) << "the sea must not be paved over";
}

TEST_F(SceneCollectorTest, UnitPrimitivesAreScaledToTheRendererSize) {
    struct Case {
        gl::Primitive shape;
        glm::vec3 size, scale;
    };
    // The odd 5s and 9s mark components that must be ignored. A sphere takes x for all axes, and a
    // capsule or cylinder takes x for its width and depth. The capsule mesh is already 2 tall, so
    // height 2 gives scale 1, while the cylinder's height 3 stays 3. Flat shapes keep 1 along
    // their thin axis.
    const Case cases[] = {
        {gl::Primitive::Box, {1, 2, 3}, {1, 2, 3}},       {gl::Primitive::Sphere, {2, 5, 5}, {2, 2, 2}},
        {gl::Primitive::Capsule, {0.5f, 2, 9}, {0.5f, 1, 0.5f}}, {gl::Primitive::Cylinder, {1, 3, 9}, {1, 3, 1}},
        {gl::Primitive::Plane, {4, 9, 6}, {4, 1, 6}},     {gl::Primitive::Quad, {2, 3, 9}, {2, 3, 1}},
    };
    for (const Case& c : cases) {
        glm::vec3 got = primitiveScale(c.shape, c.size);
        EXPECT_EQ(got, c.scale) << static_cast<int>(c.shape);
    }
}

TEST_F(SceneCollectorTest, AnimatedFiguresArePosedFromTheirState) {
    engine::SceneObject& officer = scene().createObject("Officer");
    auto& animator = officer.addComponent<engine::Animator>();
    animator.controller = "figure";
    engine::SceneObject& leg = scene().createObject("LegL", &officer);
    // Half of the 0.9 height equals the centre's height of 0.45, so the standing leg's foot is at
    // ground level.
    leg.setLocalPosition({-0.15f, 0.45f, 0});
    auto& legShape = leg.addComponent<engine::SkinnedMeshRenderer>();
    legShape.size = {0.2f, 0.9f, 0.2f};
    frames(1);

    auto legBottom = [&] { return apply(collect().shapes.at(0), {0, -1, 0}); };  // capsule foot
    glm::vec3 standing = legBottom();
    EXPECT_EQ(out.posedFigures, 1);

    animator.setBool("run", true);
    // Ten frames of 1/60 s come to about 0.17 s, roughly a quarter of the run state's 0.7 s, which
    // gives the leg time to leave its standing place.
    frames(10);
    glm::vec3 running = legBottom();
    EXPECT_GT(std::abs(running.z - standing.z), 0.05f) << "a running leg swings forward or back";

    animator.setTrigger("die");
    frames(2);
    collect();
    // Column 1 is where the shape's own up axis points. It also carries the scale, so it is
    // normalised before its y is read.
    glm::vec3 up = glm::normalize(glm::vec3(model(out.shapes.at(0))[1]));
    EXPECT_LT(std::abs(up.y), 0.1f) << "a dead figure lies on the ground";
}

// A soft disc lies under each figure that shows: not under a figure whose shapes are all hidden (a
// robber inside a shop), nor under an animated group of figures, which has no body of its own.
TEST_F(SceneCollectorTest, OnlyFiguresThatShowCastABlobShadow) {
    // The torso is added first, which makes it child(0); the hiding below depends on that order.
    auto figure = [&](const char* name, engine::SceneObject* parent, engine::Vec3 at) -> engine::SceneObject& {
        engine::SceneObject& o = scene().createObject(name, parent);
        o.setPosition(at);
        o.addComponent<engine::Animator>().controller = "figure";
        engine::SceneObject& torso = scene().createObject("Torso", &o);
        shape(torso, "capsule", {0.6f, 1.0f, 0.6f});
        return o;
    };
    engine::SceneObject& group = figure("Group", nullptr, {0, 0, 0});
    // Only the torso is switched off. Switching off the group itself would hide the member under
    // it as well.
    group.child(0)->setActive(false);
    figure("Member", &group, {2, 0, 0});
    engine::SceneObject& robber = figure("Robber", nullptr, {-2, 0, 0});
    robber.child(0)->getComponent<engine::MeshRenderer>()->setEnabled(false);
    frames(1);

    collect();
    ASSERT_EQ(out.blobs.size(), 1u);
    // The three figures stand at x 0, 2 and -2, so the position tells which one got the disc.
    EXPECT_NEAR(out.blobs[0].centre.x, 2.0f, 1e-4f) << "under the group's member only";
    // Hidden figures are still posed and counted; only the disc depends on a visible shape.
    EXPECT_EQ(out.posedFigures, 3);
}

TEST_F(SceneCollectorTest, EffectsLightAndIndicatorsAreGathered) {
    engine::SceneObject& sun = scene().createObject("Sun");
    sun.setEulerAngles({90, 0, 0});  // shining straight down
    auto& light = sun.addComponent<engine::Light>();
    light.intensity = 0.5f;

    engine::SceneObject& guide = scene().createObject("Guide");
    auto& line = guide.addComponent<engine::LineRenderer>();
    line.points = {{0, 0.5f, 0}, {0, 0.5f, 5}, {3, 0.5f, 8}};
    line.setMaterial("red");

    engine::SceneObject& smoke = scene().createObject("Smoke");
    auto& effect = smoke.addComponent<engine::ParticleEffect>();
    effect.rate = 50;
    effect.play();
    scene().createObject("Target").addComponent<engine::OffscreenIndicator>();
    frames(10);

    const CollectedScene& s = collect();
    // toLight points back towards the sun, so light shining down gives +1 and not -1.
    EXPECT_NEAR(s.sun.toLight.y, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(s.sun.intensity, 0.5f);
    ASSERT_EQ(s.ribbons.size(), 1u);
    EXPECT_EQ(s.ribbons[0].points.size(), 3u);
    // Checked first because with no particles the size comparison would pass as zero equals zero.
    EXPECT_FALSE(s.billboards.empty());
    EXPECT_EQ(s.billboards.size(), effect.particles().size());
    EXPECT_EQ(s.indicators.size(), 1u);
}

}  // namespace
}  // namespace desktop
