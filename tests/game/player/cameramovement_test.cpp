/*
 * Checks where the camera moves and how it looks on foot, behind each vehicle, in the fixed city
 * views and after a hit. A test moves the officer or sets a mode, runs frames and compares the
 * camera's position, angles or field of view. A single frame exposes the size of one easing step,
 * and a long run shows the goal it settles on. The expected numbers count one 0.02 s step per
 * frame.
 */
#include "game/player/cameramovement.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Quat.hpp"
#include "game/player/VehicleMode.hpp"
#include "tests/game/player/PlayerFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

class CameraTest : public PlayerFixture {
protected:
    CameraTest() { play(); }  // the first frame fixes offset and fov and runs one step
    Vec3 at() const { return follow->object().position(); }
    // Easing by a fraction per step settles within float rounding of the goal, not exactly on it.
    static bool near(const Vec3& a, const Vec3& b) { return engine::distance(a, b) < 1e-3f; }
    // The camera's pitch and yaw (degrees, yaw in -180..180).
    float pitch() const { return follow->object().eulerAngles().x; }
    float yaw() const {
        float y = follow->object().eulerAngles().y;
        // Euler angles come back as 0 to 360, so a turn of 10 degrees to the left reads as 350 and
        // becomes -10 here.
        return y > 180.0f ? y - 360.0f : y;
    }
    engine::SceneObject& vehicle(const char* name, const Vec3& p) {
        engine::SceneObject& v = engine.scene().createObject(name);
        v.setPosition(p);
        return v;
    }
};

TEST_F(CameraTest, OnFootTheCameraEasesToTheStartOffsetAndTiltsWhileTheOfficerShootsSideways) {
    EXPECT_TRUE(engine::approximately(follow->offset, cameraStart - officerStart));
    EXPECT_FLOAT_EQ(follow->fov, 60.0f);

    officer->object().setPosition({10.0f, 0.0f, 0.0f});
    frames(1);
    // The camera is at x 0 and its goal is x 10, so one step gives 0.13 * 10 = 1.3. Each step
    // leaves 0.87 of the gap, and after the 200 frames below far less than the 0.001 allowed by
    // near() remains.
    EXPECT_NEAR(at().x, 1.3f, 1e-4f) << "0.13 of the way in one 0.02 s step";
    frames(200);
    EXPECT_TRUE(near(at(), Vec3{10.0f, 10.0f, -8.0f}));
    EXPECT_NEAR(pitch(), 38.0f, 0.05f);
    EXPECT_NEAR(yaw(), 0.0f, 0.05f);

    struct Case {
        bool turnon, turnon1;
        float yaw;
    };
    // The last case sets both flags and expects the yaw of turnon, which fixes that turnon wins
    // over turnon1.
    for (Case c : {Case{true, false, 10.0f}, Case{false, true, -10.0f}, Case{true, true, 10.0f}}) {
        follow->turnon = c.turnon;
        follow->turnon1 = c.turnon1;
        frames(100);
        EXPECT_NEAR(yaw(), c.yaw, 0.05f);
    }
}

// The officer starts before the camera here (scene order), so a respawn moves him first.
class RespawnCameraTest : public PlayerFixture {};

// This fixture does not call play() in its constructor, so diedplace is already in the save when
// the scene loads. The expected offset comes from the designer positions, not from where the
// officer stands after the respawn; an offset measured from his moved position would fail here.
TEST_F(RespawnCameraTest, AfterARespawnInARegionTheCameraKeepsTheDesignedOffsetAndFindsTheOfficer) {
    for (int place : {0, 1, 2}) {
        SCOPED_TRACE(place);
        prefs->set("diedplace", place);
        play();
        EXPECT_TRUE(engine::approximately(follow->offset, cameraStart - officerStart)) << follow->offset;
        frames(200);
        EXPECT_LT(engine::distance(follow->object().position(), officer->object().position() + follow->offset), 1e-2f);
    }
}

TEST_F(CameraTest, BehindAVehicleTheCameraUsesItsOffsetAndTheFortyDegreeTilt) {
    follow->caroffset = {0.0f, 12.0f, -10.0f};
    struct Case {
        Vehicle boarded;
        // A pointer to the camera's target field for this vehicle, so one loop can fill target1 to
        // target6 in turn.
        engine::Ref<engine::SceneObject> cameramovement::*target;
        Vec3 extra;  // desired = target + extra
    };
    const Vec3 off = follow->caroffset;
    // For the helicopter the extra is 0.8 * (0, 12, -10) - (0, 0, 5) = (0, 9.6, -13). With the
    // vehicle at (20, 1, 30) the camera's goal is then (20, 10.6, 17).
    for (Case c : {Case{Vehicle::Car, &cameramovement::target1, off},
                   Case{Vehicle::Boat, &cameramovement::target2, 1.7f * off},
                   Case{Vehicle::JetSki, &cameramovement::target3, 1.15f * off},
                   Case{Vehicle::Heli, &cameramovement::target4, 0.8f * off - Vec3{0, 0, 5}},
                   Case{Vehicle::Heli1, &cameramovement::target5, 0.5f * off - Vec3{0, 0, 9}},
                   Case{Vehicle::Plane, &cameramovement::target6, off}}) {
        SCOPED_TRACE(VehicleMode::row(c.boarded).name);
        engine::SceneObject& v = vehicle("Vehicle", {20.0f, 1.0f, 30.0f});
        follow->*c.target = &v;
        VehicleMode::board(*officer, c.boarded);
        // Read after boarding and before the frame, so that exactly one easing step lies between
        // this position and the next check.
        const Vec3 from = at();
        frames(1);
        const Vec3 want = v.position() + c.extra;
        EXPECT_TRUE(engine::approximately(at(), engine::lerp(from, want, 0.7f))) << "0.7 of the way per step";
        officer->object().setPosition({-40.0f, 0.0f, 0.0f});  // on foot would pull the other way
        frames(60);
        EXPECT_TRUE(near(at(), want));
        EXPECT_NEAR(pitch(), 40.0f, 0.05f);
        VehicleMode::leave(*officer);
    }
    // The last pass left the officer at x -40. On foot the camera closes only 0.13 of the gap per
    // step instead of 0.7, so it is given more frames than behind a vehicle.
    frames(200);
    EXPECT_TRUE(near(at(), officer->object().position() + follow->offset)) << "on foot again";
}

TEST_F(CameraTest, TheCityOverviewFliesHighAndShortensTheViewWhileTheRainKeepsItsHeight) {
    // Taken before the flight starts. The rain is a child of the camera and would rise with it
    // unless its height were held.
    const float rainHeight = rain->object().position().y;
    follow->camout = true;
    frames(100);
    EXPECT_TRUE(near(at(), follow->camoutpos));
    EXPECT_NEAR(pitch(), 45.0f, 0.05f);
    EXPECT_FLOAT_EQ(camera->farClip, 200.0f);
    EXPECT_FLOAT_EQ(rain->object().position().y, rainHeight);
    EXPECT_NEAR(rain->object().position().x, follow->camoutpos.x, 1e-3f) << "it travels with the camera";

    follow->camout = false;
    follow->extend3show = true;
    frames(200);
    EXPECT_TRUE(near(at(), Vec3{70.22f, 15.4f, -59.18f}));
    EXPECT_NEAR(pitch(), 40.0f, 0.05f);
}

TEST_F(CameraTest, AHitPunchesTheViewFiveDegreesOutAndBackOnce) {
    // At 50 degrees per second one 0.02 s step changes the view by 1 degree: three steps give 63,
    // five give 65, and five more lead back to 60.
    follow->hit = true;
    frames(3);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 63.0f) << "50 degrees per second";
    follow->hit = true;  // a second hit while punching does not restart it
    frames(2);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 65.0f);
    EXPECT_TRUE(follow->fovon);
    // Nine of the ten steps are done here, so hit is still set. The tenth brings the view back to
    // 60 and clears hit and fovon together.
    frames(4);
    EXPECT_TRUE(follow->hit);
    frames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    EXPECT_FALSE(follow->hit);
    EXPECT_FALSE(follow->fovon);
    // If the second hit had been kept for later, the view would widen again during these frames.
    frames(5);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(CameraTest, OffanimSwitchesTheCameraAnimationOff) {
    auto& animator = add<engine::Animator>(follow->object());
    follow->offanim();
    EXPECT_FALSE(animator.enabled());
}

}  // namespace
}  // namespace game::testing
