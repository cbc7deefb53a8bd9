/*
 * Tests which camera counts as the main one, how it maps between world and pixels, and the
 * components that depend on a view or on frames passing. The projection and edge-mark tests call
 * the camera directly with hand-computed pixels, without running a frame. The spinner and
 * billboard tests advance the scene with frames() and then compare rotations, because those
 * components do their work during a frame.
 */
#include <cmath>

#include "RenderFixture.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Billboard.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/OffscreenIndicator.hpp"
#include "engine/render/Spinner.hpp"

namespace engine::testing {
namespace {

using CameraTest = RenderTest;

TEST_F(CameraTest, MainCameraIsTheFirstActiveTaggedObjectWithAnEnabledCamera) {
    EXPECT_EQ(Camera::main(engine), nullptr);
    SceneObject& untagged = scene().createObject("Untagged");
    untagged.addComponent<Camera>();
    SceneObject& bare = scene().createObject("TaggedWithoutCamera");
    bare.setTag("MainCamera");
    SceneObject& hidden = scene().createObject("Hidden");
    hidden.setTag("MainCamera");
    hidden.addComponent<Camera>();
    hidden.setActive(false);
    SceneObject& off = scene().createObject("Disabled");
    off.setTag("MainCamera");
    off.addComponent<Camera>().setEnabled(false);
    EXPECT_EQ(Camera::main(engine), nullptr) << "none of these qualifies";

    SceneObject& main = scene().createObject("Main");
    main.setTag("MainCamera");
    Camera& camera = main.addComponent<Camera>();
    EXPECT_EQ(Camera::main(engine), &camera);
    // Hidden was created before Main, so it takes over as soon as it is active.
    hidden.setActive(true);
    EXPECT_EQ(&Camera::main(engine)->object(), &hidden) << "scene order decides between two that qualify";
}

TEST_F(CameraTest, WorldToScreenMapsTheViewOntoThePixels) {
    SceneObject& o = scene().createObject("Eye");
    Camera& camera = o.addComponent<Camera>();  // at the origin looking along +z, 60 degrees high
    Screen screen{1000, 2000};
    // Half the visible height at distance 10: 10 * tan(30°), about 5.77. A point that high lands
    // on the top pixel row.
    float top = 10.0f * std::tan(30.0f * kDegToRad);
    struct Case {
        Vec3 world;
        Vec3 pixel;
    };
    // Pixels count from the lower-left corner with y upwards, and z is the depth along the view
    // direction. It keeps its sign, so the point 4 units behind the eye gives -4.
    const Case cases[] = {
        {{0, 0, 10}, {500, 1000, 10}},
        {{0, top, 10}, {500, 2000, 10}},
        {{0, -top, 10}, {500, 0, 10}},
        {{top * 0.5f, 0, 10}, {1000, 1000, 10}},  // half as wide as high: the aspect is 0.5
        {{0, 0, -4}, {500, 1000, -4}},
    };
    for (const Case& c : cases) {
        Vec3 p = camera.worldToScreen(c.world, screen);
        EXPECT_NEAR(p.x, c.pixel.x, 1e-2) << c.world;
        EXPECT_NEAR(p.y, c.pixel.y, 1e-2) << c.world;
        EXPECT_NEAR(p.z, c.pixel.z, 1e-4) << c.world;
    }
}

TEST_F(CameraTest, ScreenPointToRayAndWorldToScreenAreInverses) {
    SceneObject& o = scene().createObject("Eye");
    o.setPosition({4, 12, -9});
    // Pitch, yaw, an offset position and a different field of view all take part, so the round
    // trip fails if the two directions treat any of them differently.
    o.setEulerAngles({38, 25, 0});
    Camera& camera = o.addComponent<Camera>();
    camera.fieldOfView = 50.0f;
    for (Vec2 pixel : {Vec2{0, 0}, Vec2{500, 1000}, Vec2{1000, 2000}, Vec2{137, 1711}}) {
        Camera::Ray ray = camera.screenPointToRay(pixel);  // the engine's Screen: 1000 x 2000
        EXPECT_NEAR(ray.direction.length(), 1.0f, 1e-5);
        EXPECT_NEAR(camera.worldToScreen(ray.origin).z, camera.nearClip, 1e-4) << "the ray starts on the near plane";
        // Every point on the ray must fall on the same pixel, so a near and a far distance are
        // both projected back.
        for (float along : {1.0f, 30.0f}) {
            Vec3 back = camera.worldToScreen(ray.origin + ray.direction * along);
            EXPECT_NEAR(back.x, pixel.x, 0.05) << pixel << " at " << along;
            EXPECT_NEAR(back.y, pixel.y, 0.05) << pixel << " at " << along;
            EXPECT_GT(back.z, 0.0f);
        }
    }
}

using Indicator = RenderTest;

TEST_F(Indicator, EdgeMarkSitsOnTheScreenEdgeTowardsTheTarget) {
    SceneObject& eye = scene().createObject("Eye");
    Camera& camera = eye.addComponent<Camera>();
    Screen screen{1000, 2000};
    const float margin = 40.0f;
    struct Case {
        const char* what;
        Vec3 target;
        Vec2 position;
        float angle;
    };
    // With a margin of 40 the marks lie on a rectangle from (40, 40) to (960, 1960) around the
    // centre (500, 1000). Angles are in degrees, 0 to the right and 90 upwards. A target behind
    // the camera keeps its side, so one to the right is marked on the right; straight behind gives
    // no direction at all, and the mark goes to the bottom edge.
    const Case cases[] = {
        {"far right", {100, 0, 10}, {960, 1000}, 0.0f},
        {"far above", {0, 100, 10}, {500, 1960}, 90.0f},
        // The direction from the centre is (-460, -960) in pixels: it meets the inset exactly in the corner.
        {"towards the lower-left corner", {-46, -96, 10}, {40, 40}, std::atan2(-960.0f, -460.0f) * kRadToDeg},
        {"behind and to the right", {5, 0, -10}, {960, 1000}, 0.0f},
        {"straight behind", {0, 0, -10}, {500, 40}, -90.0f},
    };
    for (const Case& c : cases) {
        auto mark = OffscreenIndicator::edgeMark(camera, screen, c.target, margin);
        ASSERT_TRUE(mark.has_value()) << c.what;
        EXPECT_NEAR(mark->position.x, c.position.x, 1e-2) << c.what;
        EXPECT_NEAR(mark->position.y, c.position.y, 1e-2) << c.what;
        EXPECT_NEAR(mark->angle, c.angle, 1e-3) << c.what;
    }
    // At distance 10 the view reaches about 2.89 to the side and 5.77 up, so (1, 1) is inside.
    EXPECT_FALSE(OffscreenIndicator::edgeMark(camera, screen, {1, 1, 10}, margin)) << "on screen: no mark";

    SceneObject& target = scene().createObject("Target");
    target.setPosition({100, 0, 10});
    auto& indicator = target.addComponent<OffscreenIndicator>();
    indicator.margin = margin;
    // The component takes the target from its own object's position and the inset from its margin
    // field.
    EXPECT_TRUE(indicator.mark(camera, screen));
    indicator.setEnabled(false);
    EXPECT_FALSE(indicator.mark(camera, screen)) << "a disabled indicator marks nothing";
}

using SpinnerTest = RenderTest;

TEST_F(SpinnerTest, TurnsItsObjectAboutTheAxisOnlyWhileEnabled) {
    SceneObject& rotor = scene().createObject("Rotor");
    auto& spinner = rotor.addComponent<Spinner>();
    spinner.axis = Vec3::up();
    spinner.speed = 90.0f;
    frames(1);  // start; the turning begins with the first update
    // Drop whatever the first frame did to the rotation, so that the turn is measured from zero.
    rotor.setRotation(Quat::identity());
    // At 90 degrees per second a quarter turn takes one second, which these 50 frames add up to.
    frames(50);
    EXPECT_TRUE(approximately(rotor.rotation(), Quat::euler(0, 90, 0))) << rotor.rotation();
    // A positive turn about the up axis swings forward from +z towards +x.
    EXPECT_TRUE(approximately(rotor.forward(), Vec3::right())) << rotor.forward();
    spinner.setEnabled(false);
    frames(50);
    EXPECT_TRUE(approximately(rotor.rotation(), Quat::euler(0, 90, 0))) << "a disabled spinner stands still";
}

using BillboardTest = RenderTest;

TEST_F(BillboardTest, APanelOverATurningCharacterKeepsFacingTheCamera) {
    SceneObject& cam = scene().createObject("Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    cam.setRotation(Quat::euler(38, 0, 0));
    SceneObject& body = scene().createObject("Member");
    // The bar is a child of the body, so the body's turn would carry it along unless the billboard
    // sets its rotation anew.
    SceneObject& bar = scene().createObject("HealthBar", &body);
    bar.addComponent<Billboard>();
    body.setRotation(Quat::euler(0, 135, 0));
    frames(1);
    // The panel copies the camera's rotation, its 38 degree tilt included, rather than aiming at
    // the camera's position.
    EXPECT_TRUE(approximately(bar.rotation(), cam.rotation())) << bar.rotation();
    // Turning the parent again shows that the rotation is renewed in a later frame and not just
    // set once at the start.
    body.setRotation(Quat::euler(0, -60, 0));
    frames(1);
    EXPECT_TRUE(approximately(bar.rotation(), cam.rotation())) << "after everything moved in the frame";
}

}  // namespace
}  // namespace engine::testing
