/*
 * Drives a Button with pointer input through the engine's frame loop and checks when its on-click
 * list runs. Shop builds a HUD button and a Door whose operations append words to one shared list,
 * so a test reads that list to learn which calls ran and in what order. Input queued between
 * frames takes effect when frames() runs, which is why the tests queue, step and then look. A
 * press has to be seen on one frame and the release on a later one before a click is expected.
 */
#include <functional>
#include <stdexcept>

#include "UiFixture.hpp"

namespace engine::testing {
namespace {

using Calls = std::vector<std::string>;

// What a shop panel's button would call.
class Door : public Component {
public:
    // Both operations append through this pointer without a check, so it must be set before a
    // binding can call them.
    Calls* calls = nullptr;
    void open() { calls->push_back("open"); }
    void lock() { calls->push_back("lock"); }
    // The names registered here are the ones a binding writes after the dot: "/Door#Door.open"
    // ends in open().
    static void describe(TypeBuilder<Door>& t) { t.op("open", &Door::open).op("lock", &Door::lock); }
};

class PathResolver : public RefResolver {
public:
    explicit PathResolver(Scene& s) : scene(s) {}
    SceneObject* resolveObject(const std::string& path) override { return scene.findByPath(path); }
    Scene& scene;
};

// A HUD with a 100x100 "Shop" button in the middle of the screen (pixels 220..320 x 430..530) and a
// Door component its bindings can call.
struct Shop : UiWorld {
    Shop() {
        // The type has to be registered first, because find() below looks it up by this name.
        engine.types().add<Door>("Door");
        SceneObject& doorObject = scene().createObject("Door");
        door = static_cast<Door*>(&doorObject.attach(engine.types().find("Door")->create()));
        door->calls = &calls;
        Canvas& hud = makeCanvas("HUD");
        button = &makeElement<Image>(hud.object(), "Shop").object().addComponent<Button>();
    }
    // Sets the button's on-click list the way a scene file does.
    void bind(const nlohmann::json& list) {
        PathResolver resolver(scene());
        engine.types().find("Button")->field("onClick")->set(*button, list, resolver);
    }
    Calls calls;
    Door* door = nullptr;
    Button* button = nullptr;
    const Vec2 centre{270, 480};
};

class ButtonTest : public ::testing::Test, public Shop {};

TEST_F(ButtonTest, TapCallsEachBoundOperationOnceThenTheCodeCallbacks) {
    bind({"/Door#Door.open", "/Door#Door.lock"});
    button->onClickCallbacks.push_back([this] { calls.push_back("callback"); });

    // Tapped by path, as the headless runner does it.
    std::optional<Vec2> at = ui.screenCentreOf(*scene().findByPath("/HUD/Shop"));
    ASSERT_TRUE(at.has_value());
    input.pointerDown(0, *at);
    frames();
    EXPECT_TRUE(calls.empty()) << "a press alone does not click";
    input.pointerUp(0, *at);
    frames();
    EXPECT_EQ(calls, (Calls{"open", "lock", "callback"}));
    frames(3);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ButtonTest, UnknownOperationOrObjectFailsTheBindingWithAClearMessage) {
    auto messageOf = [&](const char* text) -> std::string {
        try {
            bind({text});
        } catch (const FieldError& e) {
            return e.what();
        }
        // Returned when the binding was accepted, so that the comparison fails instead of passing
        // silently.
        return "no error";
    };
    EXPECT_EQ(messageOf("/Door#Door.opne"), "item 0: '/Door#Door.opne': Door has no operation 'opne'");
    EXPECT_EQ(messageOf("/Gate#Door.open"), "item 0: '/Gate#Door.open': no object at '/Gate'");
    // With no '#' the text is refused for its form, not for a missing object or operation.
    EXPECT_EQ(messageOf("/Door.open"), "item 0: expected a call \"path#Type.op\", got '/Door.open'");
}

struct NoClickCase {
    const char* name;
    std::function<void(Shop&)> play;
};

TEST_F(ButtonTest, NoClickUnlessTheTouchBeginsAndEndsOnAnInteractableShownButton) {
    const NoClickCase cases[] = {
        {"ends outside", [](Shop& s) { s.drag(s.centre, {10, 10}); }},
        {"begins outside and ends on it", [](Shop& s) { s.drag({10, 10}, s.centre); }},
        {"not interactable",
         [](Shop& s) {
             s.button->interactable = false;
             s.input.pointerDown(0, s.centre);
             s.frames();
             EXPECT_TRUE(s.ui.isPointerOverUi()) << "it still keeps the touch from the joystick";
             s.input.pointerUp(0, s.centre);
             s.frames();
         }},
        {"made interactable only after the press",
         [](Shop& s) {
             s.button->interactable = false;
             s.input.pointerDown(0, s.centre);
             s.frames();
             // Whether the touch may click is settled at the press, so switching the button on
             // here comes too late.
             s.button->interactable = true;
             s.input.pointerUp(0, s.centre);
             s.frames();
         }},
        {"hidden before the release",
         [](Shop& s) {
             s.input.pointerDown(0, s.centre);
             s.frames();
             s.button->object().setActive(false);
             s.input.pointerUp(0, s.centre);
             s.frames();
         }},
        {"button component disabled",
         [](Shop& s) {
             s.button->setEnabled(false);
             s.tap(s.centre);
         }},
        {"covered by a popup on a higher canvas",
         [](Shop& s) {
             Canvas& top = s.makeCanvas("Popup", 1);
             // Sized to the whole 540x960 screen on sort order 1, so it takes the tap before the
             // HUD's order 0 does.
             s.makeElement<Image>(top.object(), "Dim", {0, 0}, {540, 960});
             s.tap(s.centre);
         }},
    };
    for (const auto& c : cases) {
        // Cases disable, hide or cover the button, so each gets its own world instead of the
        // fixture's.
        Shop shop;
        shop.bind({"/Door#Door.open"});
        c.play(shop);
        EXPECT_TRUE(shop.calls.empty()) << c.name;
    }
}

TEST_F(ButtonTest, TapWithinOneFrameClicksOnceOnTheReleaseFrame) {
    bind({"/Door#Door.open"});
    input.pointerDown(0, centre);
    // Both events are queued before a frame runs. They are spread over two frames, the first
    // showing the press and the second the release, so a quick tap is not lost.
    input.pointerUp(0, centre);
    frames();
    EXPECT_TRUE(calls.empty());
    frames();
    EXPECT_EQ(calls, (Calls{"open"}));
    frames(2);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ButtonTest, TouchOnTheButtonsIconClicksItAndEachFingerPressesOnItsOwn) {
    bind({"/Door#Door.open"});
    // Covers 250..290 x 460..500, so a touch at the centre hits the icon and the click has to
    // reach the button from its child.
    makeElement<Image>(button->object(), "Icon", {0, 0}, {40, 40});

    input.pointerDown(1, centre);
    input.pointerDown(0, {10, 10});
    frames();
    input.pointerUp(0, centre);  // finger 0 went down elsewhere: it does not click
    frames();
    EXPECT_TRUE(calls.empty());
    input.pointerUp(1, centre);
    frames();
    EXPECT_EQ(calls, (Calls{"open"}));
}

TEST_F(ButtonTest, FailingOrHidingCallbackDoesNotStopTheRest) {
    LogCapture log;
    button->onClickCallbacks.push_back([] { throw std::runtime_error("boom"); });
    // Hiding the button midway must not cut the list short: the next callback still runs.
    button->onClickCallbacks.push_back([this] { button->object().setActive(false); });
    button->onClickCallbacks.push_back([this] { calls.push_back("after"); });
    tap(centre);
    EXPECT_EQ(calls, (Calls{"after"}));
    EXPECT_TRUE(log.contains("Button on /HUD/Shop: on-click callback 0 failed: boom"));
    EXPECT_FALSE(button->click()) << "hidden now";
}

TEST_F(ButtonTest, SceneUnloadWhileAButtonIsHeldDropsThePress) {
    bind({"/Door#Door.open"});
    input.pointerDown(0, centre);
    frames();
    // The held button belonged to the scene replaced here, so the test does not use button or door
    // after this line.
    engine.scenes().setActive(std::make_unique<Scene>(engine, "Next"));
    EXPECT_TRUE(ui.canvases().empty());
    input.pointerUp(0, centre);
    frames();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace engine::testing
