/*
 * Drives the on-screen joysticks with simulated fingers and checks what follows: where the stick's
 * images go, what the officer's animator is told, and how he or his vehicle moves and turns. The
 * fixture's constructor only registers a scene builder. Once that has run, the pointers to the
 * joystick, its images and the tyre trail, which helpers and tests share, are filled in. Settings
 * that must hold from the first frame, such as prefs, the screen width or carOnly, are therefore
 * set before play(). A test then sends touches through engine::Input, steps frames or seconds, and
 * reads the state back. CarJoystickTest reuses the scene and helpers with joystickmovement1 as the
 * stick.
 */
#include <cmath>
#include <functional>
#include <string>

#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/common/Drivable.hpp"
#include "game/player/VehicleMode.hpp"
#include "game/player/joystickmovement.hpp"
#include "game/player/joystickmovement1.hpp"
#include "tests/game/player/PlayerFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

// Stands in for the police car's own component until the vehicles arrive: a vehicle with two front
// wheels.
struct FrontWheels : engine::Component, Drivable {
    // Both are null until buildJoystick() assigns them, after the component is already on the car.
    engine::Ref<engine::SceneObject> wfl;
    engine::Ref<engine::SceneObject> wfr;
    void getout() override {}
    std::array<engine::Ref<engine::SceneObject>, 2> frontWheels() const override { return {wfl, wfr}; }
};

// The officer's city with its joystick (or, for the car-only tests, a joystickmovement1 on a base of
// its own in place of it), a button at pixels 50..150 x 50..150, rigid bodies on the four police cars
// (car 0 with front wheels and a tyre trail) and the five other vehicles as the camera's targets 2..6.
// Vehicles float (no gravity) so that a push shows as velocity alone.
class JoystickTest : public PlayerFixture {
protected:
    // Nothing is built here: the lambda runs when the scene is made. buildCity() has to come first
    // because buildJoystick() looks up /Screen and uses the officer, the cars and the camera
    // script.
    JoystickTest() {
        input = engine.find<engine::Input>();
        sceneContent[1] = [this](engine::Scene& s) {
            buildCity(s);
            buildJoystick(s);
        };
    }

    // Read by buildJoystick(), so a change after the scene is built has no effect.
    bool carOnly = false;  // steer with joystickmovement1

    void buildJoystick(engine::Scene& s) {
        engine::SceneObject& screen = *s.findByPath("/Screen");
        engine::SceneObject& buttonObject = uiObject(s, &screen, "Button");
        // On the 540 wide canvas, measured from its centre, 270 - 170 gives x = 100: the middle of
        // the button and the x of kOnButton.
        buttonObject.getComponent<engine::UiRect>()->anchoredPosition = {-170.0f, -380.0f};
        button = &add<engine::Image>(buttonObject);

        joystick = stick;
        // The city's own stick is switched off together with its image, so that it neither reacts
        // to the fingers nor shows beside the replacement.
        if (carOnly) {
            stick->setEnabled(false);
            stick->object().getComponent<engine::Image>()->setEnabled(false);
            engine::SceneObject& base = uiObject(s, &screen, "CarJoystickBase");
            add<engine::Image>(base);
            engine::SceneObject& knob = uiObject(s, &base, "Knob");
            add<engine::Image>(knob);
            joystick = &add<joystickmovement1>(base);
            joystick->stick = &knob;
            // Wired by hand in both directions: the stick needs the officer as its player, and the
            // officer needs to know his joystick1.
            joystick->player = &officer->object();
            officer->joystick1 = joystick;
        }
        // Looked up only after the choice above, so that the helpers and tests see the images of
        // whichever stick is in use.
        baseImage = joystick->object().getComponent<engine::Image>();
        baseRect = joystick->object().getComponent<engine::UiRect>();
        knobImage = joystick->stick->getComponent<engine::Image>();
        knobRect = joystick->stick->getComponent<engine::UiRect>();

        for (std::size_t i = 0; i < 4; ++i) floating(car(i));
        engine::SceneObject& c = car(0);
        auto& wheels = c.addComponent<FrontWheels>();
        // The wheels are children of the car, so their local yaw is the steering angle relative to
        // it, whatever way the car faces.
        wheels.wfl = &s.createObject("WheelFL", &c);
        wheels.wfr = &s.createObject("WheelFR", &c);
        tyres = &add<engine::TrailRenderer>(s.createObject("Tyres", &c));
        // Starts off, so that finding it on later proves that the steering switched it on.
        tyres->emitting = false;

        engine::SceneObject* cameraTargets[5]{};
        const char* names[] = {"Boat", "JetSki", "Heli", "Heli1", "Plane"};
        for (int i = 0; i < 5; ++i) {
            engine::SceneObject& v = s.createObject(names[i]);
            v.setPosition({-40.0f, 0.0f, 40.0f + 20.0f * static_cast<float>(i)});  // a row each: pushed along x they meet nothing
            floating(v);
            cameraTargets[i] = &v;
        }
        // The order of the names above fixes the mapping: entry i becomes target i + 2, so the
        // boat is target2 and the plane target6. The table of vehicles further down relies on it.
        follow->target2 = cameraTargets[0];
        follow->target3 = cameraTargets[1];
        follow->target4 = cameraTargets[2];
        follow->target5 = cameraTargets[3];
        follow->target6 = cameraTargets[4];
    }
    // Gives the object a collider and a body without gravity. With no fall mixed in, a velocity
    // read in a test can be compared directly with push times time.
    engine::Rigidbody& floating(engine::SceneObject& o) {
        add<engine::BoxCollider>(o);
        auto& body = add<engine::Rigidbody>(o);
        body.useGravity = false;
        return body;
    }

    // Fingers, as the player's: each call is one frame.
    void down(Vec2 at, int finger = 0) {
        input->pointerDown(finger, at);
        frames(1);
    }
    void moveTo(Vec2 at, int finger = 0) {
        input->pointerMove(finger, at);
        frames(1);
    }
    void up(int finger = 0) {
        // The finger is lifted where it last was, so that the release is not a movement as well. A
        // finger that is not down has no touch to ask, and the origin stands in for its position.
        input->pointerUp(finger, input->findTouch(finger) ? input->findTouch(finger)->position : Vec2{});
        frames(1);
    }
    // A drag from `from` by `by` pixels, then held.
    void dragBy(Vec2 by, Vec2 from = kFree) {
        // Press and move take a frame each: the first fixes the stick's start point, the second
        // gives the offset from it. The finger stays down, so the caller ends the drag with up().
        down(from);
        moveTo(from + by);
    }

    engine::Animator& anim() { return *officer->object().getComponent<engine::Animator>(); }
    // True only if both images show. Its negation would also accept one image left visible, which
    // is why the tests for a hidden stick check the two with an "or" instead.
    bool shownImages() const { return baseImage->enabled() && knobImage->enabled(); }
    Vec3 officerAt() const { return officer->object().position(); }
    // Brings an angle of 0..360 into -180..180, so that its sign tells the side: 357 becomes -3, a
    // slight turn to the left.
    static float yawOf(const engine::SceneObject& o) {
        float y = o.localEulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }
    engine::Rigidbody& bodyOf(engine::SceneObject& o) { return *o.getComponent<engine::Rigidbody>(); }

    static constexpr Vec2 kFree{400.0f, 700.0f};     // over no UI element
    static constexpr Vec2 kOnButton{100.0f, 100.0f};

    engine::Input* input = nullptr;
    // Held as the common base type, so that the same helpers and tests serve joystickmovement and
    // joystickmovement1.
    JoystickCore* joystick = nullptr;
    engine::Image* baseImage = nullptr;
    engine::Image* knobImage = nullptr;
    engine::UiRect* baseRect = nullptr;
    engine::UiRect* knobRect = nullptr;
    engine::Image* button = nullptr;
    engine::TrailRenderer* tyres = nullptr;
};

// Compares by distance, so the tolerance bounds the whole offset and not each component on its
// own.
bool near(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) { return engine::distance(a, b) <= tolerance; }
bool near(Vec2 a, Vec2 b, float tolerance = 1e-3f) { return engine::distance(a, b) <= tolerance; }

// ---- The stick on the screen ------------------------------------------------------------------------------

TEST_F(JoystickTest, AFingerDownPlacesTheStickUnderItAndLiftingItHidesTheStick) {
    play();
    EXPECT_FALSE(baseImage->enabled() || knobImage->enabled()) << "hidden until a finger goes down";

    down(kFree);
    EXPECT_TRUE(joystick->move);
    EXPECT_TRUE(shownImages());
    EXPECT_TRUE(near(baseRect->screenPosition(), kFree));
    EXPECT_TRUE(near(knobRect->screenPosition(), kFree));
    EXPECT_TRUE(near(joystick->pointA, {kFree.x, kFree.y, 0.0f}));

    moveTo(kFree + Vec2{30.0f, 40.0f});
    // The offset is 50 long, under the limit of 90, so it comes through unclamped. dirrotlast is
    // the same offset laid on the ground: the screen's y becomes the world's z.
    EXPECT_TRUE(near(joystick->dir, {30.0f, 40.0f, 0.0f}));
    EXPECT_TRUE(near(joystick->dirrotlast, {30.0f, 0.0f, 40.0f}));
    EXPECT_TRUE(near(knobRect->screenPosition(), kFree + Vec2{30.0f, 40.0f}));
    EXPECT_TRUE(near(baseRect->screenPosition(), kFree)) << "the base stays where the finger went down";
    EXPECT_TRUE(anim().getBool("run"));

    up();
    EXPECT_FALSE(joystick->move);
    EXPECT_FALSE(baseImage->enabled() || knobImage->enabled());
    EXPECT_FALSE(anim().getBool("run"));
    // Checked in the base's own space, since the base itself stays wherever the last touch put it.
    EXPECT_TRUE(near(knobRect->localPosition(), {0.0f, 0.0f})) << "the knob goes back to the base's centre";
}

TEST_F(JoystickTest, TheKnobStaysWithinNinetyCanvasUnitsAndShortDragsLeaveTheGaitAlone) {
    struct Case {
        int screenWidth;  // the canvas is laid out for 540 wide: 1080 doubles its scale
        Vec2 drag;
        Vec2 dir;         // expected
        bool run;         // starts false
        float gunmove;    // starts 0, empty-handed
    };
    // The rows step through the bands of drag length: 5 is still dead, 6 walks, 50 runs, and 300
    // is cut to 90 canvas units. On the 1080 wide screen those 90 units are 180 pixels, while the
    // dead zone keeps its size in pixels.
    const Case cases[] = {
        {540, {3.0f, 4.0f}, {3.0f, 4.0f}, false, 0.0f},        // length 5: the dead zone
        {540, {6.0f, 0.0f}, {6.0f, 0.0f}, true, 0.0f},         // just past it: walking
        {540, {30.0f, 40.0f}, {30.0f, 40.0f}, true, 1.5f},     // length 50: running
        {540, {0.0f, -300.0f}, {0.0f, -90.0f}, true, 1.5f},    // clamped at 90
        {1080, {0.0f, -300.0f}, {0.0f, -180.0f}, true, 1.5f},  // ... times the canvas scale
        {1080, {3.0f, 4.0f}, {3.0f, 4.0f}, false, 0.0f},       // the dead zone is screen pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "width " << c.screenWidth << " drag " << c.drag);
        // Set before play(), so that the canvas is laid out for this width from the start.
        engine.find<engine::Screen>()->width = c.screenWidth;
        play();
        // A known start value, so that a 0 after a drag inside the dead zone means that nothing
        // was written. An empty-handed walk also gives 0; there the run flag tells the two apart.
        anim().setFloat("gunmove", 0.0f);
        // Three quarters across the screen, 405 or 810 pixels, so that the start point keeps its
        // place when the width doubles.
        const Vec2 from{c.screenWidth * 0.75f, 700.0f};
        dragBy(c.drag, from);
        EXPECT_TRUE(near(joystick->dir, {c.dir.x, c.dir.y, 0.0f}));
        EXPECT_TRUE(near(knobRect->screenPosition(), from + c.dir));
        EXPECT_EQ(anim().getBool("run"), c.run);
        EXPECT_FLOAT_EQ(anim().getFloat("gunmove"), c.gunmove);
        // Lifted before the next row calls play(), so that no finger is still down when it starts.
        up();
    }
}

TEST_F(JoystickTest, TheWeaponShownSetsTheIdleWalkAndRunValues) {
    struct Case {
        const char* weapon;
        // A pointer to the officer's flag for this weapon; null stands for empty hands, where no
        // flag is set.
        bool policemain::*shown;
        float idle, walk, run;
    };
    const Case cases[] = {
        {"pistol", &policemain::pistol, 0.5f, 0.5f, 1.8f},
        {"assault rifle", &policemain::assault, 1.0f, 1.0f, 2.2f},
        {"shotgun", &policemain::shotgunn, 1.0f, 1.0f, 2.2f},
        {"desert eagle", &policemain::desertb, 0.5f, 0.5f, 1.8f},
        {"rifle", &policemain::rifleb, 1.0f, 1.0f, 2.2f},
        {"second shotgun", &policemain::shotgun1b, 1.0f, 1.0f, 2.2f},
        {"grenade", &policemain::grenadeb, 1.0f, 1.0f, 2.2f},
        {"sniper", &policemain::snipeb, 1.0f, 1.0f, 2.2f},
        {"rocket", &policemain::rocketb, 1.0f, 1.0f, 2.2f},
        {"katana", &policemain::katanab, 0.5f, 0.5f, 1.8f},
        {"blaster", &policemain::blusterb, 1.0f, 1.0f, 2.2f},
        {"none", nullptr, 0.0f, 0.0f, 1.5f},
    };
    play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        // All rows share one play(), so each sets its own flag here and clears it at the end. A
        // flag left on could decide the values of the rows after it.
        if (c.shown) officer->*c.shown = true;
        // No row expects -1, so the check below passes only if the frame really writes the idle
        // value.
        anim().setFloat("gunidle", -1.0f);
        frames(1);
        EXPECT_FLOAT_EQ(anim().getFloat("gunidle"), c.idle) << "standing";
        // 20 pixels fall in the walking band and the 60 below in the running band. The finger
        // stays down in between, so the change of gait within a single drag is covered too.
        dragBy({20.0f, 0.0f});
        EXPECT_FLOAT_EQ(anim().getFloat("gunmove"), c.walk) << "walking";
        moveTo(kFree + Vec2{0.0f, 60.0f});
        EXPECT_FLOAT_EQ(anim().getFloat("gunmove"), c.run) << "running";
        up();
        if (c.shown) officer->*c.shown = false;
    }

    // Several shown at once: the first in the table decides.
    officer->blusterb = officer->katanab = officer->pistol = true;
    dragBy({0.0f, 60.0f});
    // The blaster alone would give 2.2, so 1.8 shows that its place at the end of the table makes
    // it lose.
    EXPECT_FLOAT_EQ(anim().getFloat("gunmove"), 1.8f);
}

TEST_F(JoystickTest, ACarryingOfficerIdlesWithHisLoadInsideTheDeadZoneAndWhenLetGo) {
    play();
    officer->carry = true;
    // 2 pixels lie inside the dead zone, so he counts as standing although a finger is down; the
    // 20 pixels that follow take him out of it.
    dragBy({2.0f, 0.0f});
    EXPECT_TRUE(anim().getBool("carryidle"));
    moveTo(kFree + Vec2{20.0f, 0.0f});
    EXPECT_FALSE(anim().getBool("carryidle"));
    up();
    EXPECT_TRUE(anim().getBool("carryidle"));

    // Cleared by hand while no finger is down: were the flag set without looking at carry, the
    // next frame would turn it on again.
    anim().setBool("carryidle", false);
    officer->carry = false;
    frames(1);
    EXPECT_FALSE(anim().getBool("carryidle")) << "only a carrying officer";
}

// ---- Buttons, death, camera cuts ----------------------------------------------------------------------------

TEST_F(JoystickTest, ATouchThatStartsOnAButtonNeitherTurnsNorRunsNorWalksTheOfficer) {
    play();
    // An earlier drag leaves its start point and direction behind...
    dragBy({0.0f, -60.0f});
    up();
    // Taken after the first drag, which has already walked and turned him; from here on nothing
    // may change.
    const Vec3 start = officerAt();
    const engine::Quat facing = officer->object().rotation();

    // ... which a touch held on a button must not pick up again.
    down(kOnButton);
    EXPECT_FALSE(joystick->move);
    EXPECT_FALSE(baseImage->enabled() || knobImage->enabled());
    // The last two points lie well off the button. What the touch started on decides, so sliding
    // away from it does not turn it into a drag.
    for (Vec2 at : {Vec2{140.0f, 100.0f}, Vec2{300.0f, 300.0f}, Vec2{100.0f, 400.0f}}) moveTo(at);
    // Half a second gives any leftover direction time to show as a walk or a turn.
    run(0.5);
    EXPECT_FALSE(joystick->move);
    EXPECT_FALSE(anim().getBool("run"));
    EXPECT_TRUE(engine::approximately(officer->object().rotation(), facing));
    EXPECT_TRUE(near(officerAt(), start));
}

TEST_F(JoystickTest, DeathOrACameraCutLetsGoOfTheStick) {
    struct Case {
        const char* name;
        // Switches the condition on or off. It gets both the officer and the camera script because
        // the two cases live in different objects.
        std::function<void(policemain&, cameramovement&, bool)> set;
    };
    const Case cases[] = {
        {"dead", [](policemain& cop, cameramovement&, bool on) { cop.dead = on; }},
        {"camera on a cut", [](policemain&, cameramovement& cam, bool on) { cam.camout = on; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play();
        // The stick is fully pushed when the condition sets in, so the checks below are about
        // letting go and not about refusing to start.
        dragBy({0.0f, 90.0f});
        c.set(*officer, *follow, true);
        frames(1);
        EXPECT_FALSE(joystick->move);
        EXPECT_FALSE(baseImage->enabled() || knobImage->enabled());
        EXPECT_FALSE(anim().getBool("run"));
        // Measured only after the frame that let go, so that a last step taken in it does not
        // count.
        const Vec3 at = officerAt();
        run(0.3);
        EXPECT_TRUE(near(officerAt(), at)) << "no walking without a drag";

        // The finger still down when it ends starts nothing: only a new touch does.
        c.set(*officer, *follow, false);
        // The finger moves but was never lifted, so no new touch begins and the stick has to stay
        // idle.
        moveTo(kFree + Vec2{0.0f, 50.0f});
        EXPECT_FALSE(joystick->move);
        up();
    }
}

// ---- Walking and turning ------------------------------------------------------------------------------------

TEST_F(JoystickTest, TheOfficerWalksAlongTheDragAtItsLengthTimesHisSpeedAndTurnsToFaceIt) {
    play();
    // Fixed here so that the expected distance can be worked out: 90 x 0.055 = 4.95 units in one
    // second.
    officer->speed = 0.055f;
    dragBy({300.0f * 0.6f, 300.0f * -0.8f});  // clamped to 90: (54, -72) on the screen
    // Lets the walk get going before the start position is taken, so that the measured second
    // holds steady motion only.
    frames(2);
    const Vec3 before = officerAt();
    run(1.0);
    const Vec3 walked = officerAt() - before;
    EXPECT_NEAR(walked.length(), 4.95f, 1e-3f) << "90 x 0.055 units per second";
    // The screen's x maps to world x and its y to world z, so a drag to the lower right walks
    // towards +x and -z.
    EXPECT_TRUE(near(walked.normalized(), {0.6f, 0.0f, -0.8f}));
    EXPECT_TRUE(near(officer->object().forward(), {0.6f, 0.0f, -0.8f}, 1e-2f));
    EXPECT_NEAR(before.y, officerAt().y, 1e-6f) << "on the ground plane";
}

TEST_F(JoystickTest, InsideTheDeadZoneTheOfficerStillCreepsAndTurns) {
    play();
    dragBy({-4.0f, 0.0f});
    frames(1);
    const Vec3 before = officerAt();
    run(1.0);
    // Speed follows the drag length even here: 4 pixels times his speed, along -x, over one
    // second. Only the animator treats the dead zone as standing still.
    EXPECT_NEAR((officerAt() - before).x, -4.0f * officer->speed, 1e-4f);
    EXPECT_TRUE(near(officer->object().forward(), {-1.0f, 0.0f, 0.0f}, 1e-2f));
    EXPECT_FALSE(anim().getBool("run"));
}

TEST_F(JoystickTest, AShootingOfficerMovesWithoutTurningAndOneInAVehicleDoesNotWalk) {
    play();
    officer->oneshot = true;
    // His enemy stays straight ahead, where he faces.
    officer->enemy = &engine.scene().createObject("Enemy", &officer->object());
    officer->enemy->setLocalPosition({0.0f, 0.0f, 10.0f});
    dragBy({90.0f, 0.0f});
    run(0.5);
    EXPECT_GT(officerAt().x, 2.0f);
    EXPECT_TRUE(near(officer->object().forward(), {0.0f, 0.0f, 1.0f})) << "he keeps facing his enemy";
    up();

    // Cleared so that the second half depends on the vehicle alone.
    officer->oneshot = false;
    VehicleMode::board(*officer, Vehicle::Car);  // no car selected: nothing to push
    const Vec3 at = officerAt();
    dragBy({90.0f, 0.0f});
    run(0.5);
    EXPECT_TRUE(near(officerAt(), at));
}

// ---- The car ------------------------------------------------------------------------------------------------

TEST_F(JoystickTest, TheJoystickKnowsTheSelectedCarAtOnceAndAfterARankRiseSelectsOne) {
    joystickmovement early;
    early.caron();  // no officer yet: nothing to learn, nothing breaks
    EXPECT_EQ(early.car, nullptr);

    // Both prefs are stored before play(), because the joystick has to know the car on its first
    // frame.
    prefs->set("rank", 2);
    prefs->set("car", 1);
    play();
    EXPECT_EQ(joystick->car, &car(1)) << "from the first frame, not half a second later";

    prefs->set("rank", 1);
    restart();
    // The stored car is still 1, so it is the lower rank that leaves the joystick without one.
    EXPECT_EQ(joystick->car, nullptr);
    run(0.6);
    // Brings on the rise to rank 2, for which the 2.1 seconds leave time. The two ASSERTs stop the
    // test if it fails to happen, since the code below dereferences the new car.
    officer->ranks = 1.0f;
    run(2.1);
    ASSERT_EQ(prefs->get("rank", 0), 2);
    ASSERT_NE(officer->car, nullptr);
    EXPECT_EQ(joystick->car, officer->car) << "the rise to rank 2 hands the new car over";

    // So boarding it right away drives it.
    VehicleMode::board(*officer, Vehicle::Car);
    dragBy({0.0f, 90.0f});
    run(0.5);
    // 90 pixels at 0.5 each push with 45 units per second squared, about 22 after half a second;
    // 10 is a loose lower bound that a car left alone cannot reach.
    EXPECT_GT(bodyOf(*officer->car).velocity().z, 10.0f);
}

TEST_F(JoystickTest, TheDragPushesTheCarWhichTurnsToItWithItsFrontWheelsSteeringTheRightWay) {
    struct Case {
        Vec2 drag;
        // The sign is the expected side, positive for right; the size, 3 degrees, is the largest
        // angle the wheels may take.
        float steer;  // the side the wheels turn to
    };
    // The car faces +x: dragging down the screen (towards -z) is a right turn, up a left turn, which a
    // screen vector against the car's world axis could not tell apart.
    for (Case c : {Case{{0.0f, -90.0f}, 3.0f}, Case{{0.0f, 90.0f}, -3.0f}}) {
        SCOPED_TRACE(c.steer);
        prefs->set("rank", 2);
        prefs->set("car", 0);
        play();
        engine::SceneObject& c0 = car(0);
        c0.setEulerAngles({0.0f, 90.0f, 0.0f});
        engine::SceneObject& wheel = *c0.find("WheelFL");
        VehicleMode::board(*officer, Vehicle::Car);
        // The drag laid on the ground, at length 1: the heading the car should end up with and the
        // line along which its speed is measured.
        const Vec3 g = Vec3{c.drag.x, 0.0f, c.drag.y}.normalized();

        dragBy(c.drag);
        run(0.2);
        // Multiplying by the expected sign makes one check serve both sides: a yaw of 2 times 3,
        // or of -2 times -3, gives 6, while a turn to the wrong side comes out negative.
        EXPECT_GT(yawOf(wheel) * c.steer, 1.0f) << "steering";
        EXPECT_LE(std::abs(yawOf(wheel)), 3.0f);
        EXPECT_NEAR(yawOf(*c0.find("WheelFR")), yawOf(wheel), 1e-3f);
        EXPECT_GT(wheel.localEulerAngles().x, 5.0f) << "rolling";
        EXPECT_TRUE(tyres->emitting) << "tyre marks while turning";

        // Long enough to finish the turn. With the 0.2 seconds above it makes the 1.7 used for the
        // speed below: 90 x 0.5 x 1.7 = 76.5.
        run(1.5);
        EXPECT_TRUE(near(c0.forward(), g, 1e-2f));
        EXPECT_FALSE(tyres->emitting);
        EXPECT_LT(std::abs(yawOf(wheel)), 0.2f) << "straight again";
        const Vec3 v = bodyOf(c0).velocity();
        EXPECT_NEAR(dot(v, g), 90.0f * 0.5f * 1.7f, 1.0f) << "45 units per second squared along the drag";
        up();
    }
}

TEST_F(JoystickTest, ADragTooShortToSteerStillPushesTheCarButTurnsNothing) {
    prefs->set("rank", 2);
    play();
    VehicleMode::board(*officer, Vehicle::Car);
    // 8 pixels are beyond the officer's dead zone of 5 yet too few to steer the car. The push
    // still applies: 8 x 0.5 over half a second gives a speed of 2.
    dragBy({8.0f, 0.0f});
    run(0.5);
    EXPECT_TRUE(near(car(0).forward(), {0.0f, 0.0f, 1.0f}));
    EXPECT_NEAR(bodyOf(car(0)).velocity().x, 8.0f * 0.5f * 0.5f, 0.1f);
    EXPECT_FALSE(tyres->emitting);
    EXPECT_NEAR(car(0).find("WheelFL")->localEulerAngles().x, 0.0f, 1e-3f);

    // Nor does a helicopter flight: the car is parked while the officer flies.
    up();
    // Stopped by hand, so that any speed found at the end would have to come from the drag made
    // while flying.
    bodyOf(car(0)).setVelocity({});
    VehicleMode::leave(*officer);
    VehicleMode::board(*officer, Vehicle::Heli);
    dragBy({90.0f, 0.0f});
    run(0.3);
    EXPECT_TRUE(near(bodyOf(car(0)).velocity(), {}));
}

// ---- The other vehicles -------------------------------------------------------------------------------------

TEST_F(JoystickTest, EachVehicleIsPushedAlongTheDragAndTurnedToItsFacing) {
    struct Case {
        Vehicle vehicle;
        // A member pointer, because the vehicle is found through the camera's targets, and those
        // exist only after play().
        engine::Ref<engine::SceneObject> cameramovement::*target;
        float push;    // acceleration per pixel of drag
        float facing;  // +1 faces the push, -1 faces away from it
    };
    const Case cases[] = {
        {Vehicle::Boat, &cameramovement::target2, 0.6f, -1.0f},
        {Vehicle::JetSki, &cameramovement::target3, 0.5f, 1.0f},
        {Vehicle::Heli, &cameramovement::target4, 0.4f, 1.0f},
        {Vehicle::Heli1, &cameramovement::target5, 0.4f, 1.0f},
        {Vehicle::Plane, &cameramovement::target6, 0.4f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(VehicleMode::row(c.vehicle).name);
        play();
        VehicleMode::board(*officer, c.vehicle);
        engine::SceneObject& vehicle = *(follow->*c.target);
        dragBy({90.0f, 0.0f});
        frames(1);
        // The difference over the next second equals the acceleration, whatever speed the first
        // frames gave: 90 x 0.6 = 54 for the boat, 45 for the jet ski and 36 for the three
        // aircraft.
        const float before = bodyOf(vehicle).velocity().x;
        run(1.0);
        EXPECT_NEAR(bodyOf(vehicle).velocity().x - before, 90.0f * c.push, 0.5f);
        EXPECT_TRUE(near(vehicle.forward(), {c.facing, 0.0f, 0.0f}, 1e-2f));
        // He stands at the origin from the start, so an unchanged position is the zero vector.
        EXPECT_TRUE(near(officerAt(), {})) << "the officer rides along";
        up();
    }
}

TEST_F(JoystickTest, ThePlaneHoldsItsHeightWhileSteeredAndFallsWhenLetGo) {
    play();
    VehicleMode::board(*officer, Vehicle::Plane);
    engine::SceneObject& plane = *follow->target6;
    dragBy({0.0f, 90.0f});
    run(0.3);
    EXPECT_FALSE(bodyOf(plane).useGravity);
    // 0.2 is the climb in a step of 0.02 seconds at 10 units per second, and 16 such steps give
    // 3.2. The tolerance is just over one step.
    EXPECT_NEAR(plane.position().y, 0.2f * 16.0f, 0.25f) << "climbing at 10 units per second";
    run(1.0);
    // The climb ends at a height of 6 and is held there, although the drag goes on.
    EXPECT_NEAR(plane.position().y, 6.0f, 1e-3f);

    up();
    frames(1);
    EXPECT_TRUE(bodyOf(plane).useGravity);
    run(1.0);
    EXPECT_LT(plane.position().y, 4.0f);
}

TEST_F(JoystickTest, AVehicleTheCameraDoesNotKnowIsSkippedAndTakenOnceItIsThere) {
    play();
    engine::SceneObject& boat = *follow->target2;
    // Taken away before boarding, so that the joystick finds no boat when the drag begins; the
    // reference above keeps the boat at hand for giving it back.
    follow->target2 = nullptr;
    VehicleMode::board(*officer, Vehicle::Boat);
    dragBy({90.0f, 0.0f});
    run(0.2);
    EXPECT_EQ(joystick->boat, nullptr);
    EXPECT_FALSE(joystick->one);

    // Given back in the middle of the drag: the joystick has to look again while the finger is
    // held, without a new touch or another boarding.
    follow->target2 = &boat;
    run(0.2);
    EXPECT_EQ(joystick->boat, &boat);
    EXPECT_GT(bodyOf(boat).velocity().x, 1.0f);
    follow->target2 = nullptr;
    run(0.1);
    EXPECT_EQ(joystick->boat, &boat) << "kept once taken";
}

// ---- The car-only joystick ----------------------------------------------------------------------------------

class CarJoystickTest : public JoystickTest {
protected:
    // The base constructor has only registered the builder by now, so the flag is in place before
    // buildJoystick() reads it.
    CarJoystickTest() { carOnly = true; }
};

TEST_F(CarJoystickTest, ItTurnsEvenAShootingOfficerAndSetsWalkAndRunOnly) {
    play();
    // Shooting keeps the officer from turning with the usual joystick, and carrying makes him idle
    // with his load. Both are set to show that this one heeds neither.
    officer->oneshot = true;
    officer->carry = true;
    // -1 is a value no weapon gives, so finding it unchanged at the end shows that this joystick
    // does not write the weapon values.
    anim().setFloat("gunmove", -1.0f);
    anim().setFloat("gunidle", -1.0f);
    dragBy({20.0f, 0.0f});
    run(0.5);
    EXPECT_TRUE(near(officer->object().forward(), {1.0f, 0.0f, 0.0f}, 1e-2f));
    EXPECT_TRUE(anim().getBool("walk"));
    EXPECT_FALSE(anim().getBool("run"));
    moveTo(kFree + Vec2{0.0f, 60.0f});
    EXPECT_TRUE(anim().getBool("run"));
    EXPECT_TRUE(anim().getBool("walk")) << "never set back";
    // Passes through the dead zone before letting go, the two moments at which the usual joystick
    // would set carryidle for a carrying officer.
    moveTo(kFree + Vec2{2.0f, 0.0f});
    up();
    EXPECT_FALSE(anim().getBool("run"));
    EXPECT_TRUE(anim().getBool("walk"));
    EXPECT_FLOAT_EQ(anim().getFloat("gunmove"), -1.0f);
    EXPECT_FLOAT_EQ(anim().getFloat("gunidle"), -1.0f);
    EXPECT_FALSE(anim().getBool("carryidle"));
    EXPECT_TRUE(near(officerAt(), {})) << "it never walks the officer";
}

TEST_F(CarJoystickTest, ItSteersOnlyTheCarWithASharperWheelTurn) {
    prefs->set("rank", 2);
    play();
    car(0).setEulerAngles({0.0f, 90.0f, 0.0f});
    VehicleMode::board(*officer, Vehicle::Car);
    dragBy({0.0f, -90.0f});
    run(0.2);
    // The same drag turns the usual joystick's wheels by 3 degrees at most; here they go past 20
    // and up to 50.
    EXPECT_GT(yawOf(*car(0).find("WheelFL")), 20.0f);
    EXPECT_LE(yawOf(*car(0).find("WheelFL")), 50.0f);
    EXPECT_GT(-bodyOf(car(0)).velocity().z, 5.0f);
    up();

    VehicleMode::leave(*officer);
    // The same drag as before, but aboard a boat that the camera does know. That it stays still is
    // down to this joystick and not to a missing target.
    VehicleMode::board(*officer, Vehicle::Boat);
    dragBy({0.0f, -90.0f});
    run(0.2);
    EXPECT_TRUE(near(bodyOf(*follow->target2).velocity(), {})) << "no boat";
    EXPECT_EQ(joystick->boat, nullptr);
}

TEST_F(CarJoystickTest, ItTestsTheDefaultPointerAgainstTheButtons) {
    play();
    // The first touch is a second finger on a button while the primary pointer is up: this stick asks
    // only about the primary pointer, so it takes the touch as a drag.
    down(kOnButton, 1);
    EXPECT_TRUE(joystick->move);
    up(1);
    // Finger 0 is the primary pointer, so the same spot on the button now refuses the drag.
    down(kOnButton, 0);
    EXPECT_FALSE(joystick->move);
}

TEST_F(JoystickTest, ItTestsTheFirstTouchsOwnFingerAgainstTheButtons) {
    play();
    // The same touch that the car-only stick accepts as a drag: here the finger that began it is
    // the one tested, so the button wins.
    down(kOnButton, 1);
    EXPECT_FALSE(joystick->move);
}

}  // namespace
}  // namespace game::testing
