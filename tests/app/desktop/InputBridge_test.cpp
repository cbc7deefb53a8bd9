// The window's events as the engine's fingers: the mouse is finger 0, touches take the lowest free
// finger, positions are flipped to the bottom-left origin, and no finger is left down by accident.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/desktop/InputBridge.hpp"
#include "tests/app/desktop/DesktopFixture.hpp"

namespace desktop {
namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class InputBridgeTest : public testing::DesktopTest {
protected:
    engine::Input& input() { return engine.get<engine::Input>(); }
    bool feed(const SDL_Event& e, bool blocked = false) { return bridge.handle(e, window, blocked); }

    // A HiDPI window: 540×960 units, twice as many pixels.
    WindowMetrics window{540, 960, 1080, 1920};
    InputBridge bridge{engine.get<engine::Input>()};
};

TEST_F(InputBridgeTest, TheMouseIsFingerZeroInScreenPixelsFromTheBottomLeft) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    frames(1);
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().touch(0).fingerId, 0);
    EXPECT_EQ(input().touch(0).phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(input().touch(0).position.x, 200.0f);
    EXPECT_FLOAT_EQ(input().touch(0).position.y, 1920.0f - 400.0f);

    feed(mouseMotion(110, 180));
    frames(1);
    EXPECT_EQ(input().touch(0).phase, engine::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(input().touch(0).deltaPosition.y, 40.0f) << "moving up the window is +y for the game";

    feed(mouseButton(SDL_MOUSEBUTTONUP, 110, 180));
    frames(1);
    EXPECT_EQ(input().touch(0).phase, engine::TouchPhase::Ended);
    feed(mouseMotion(300, 300));  // hovering with no button is not a touch
    frames(1);
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(InputBridgeTest, TouchesTakeTheLowestFreeFingerAndSdlsMouseCopiesAreIgnored) {
    feed(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    // SDL repeats each touch as a mouse event; it must not become a second finger.
    EXPECT_FALSE(feed(mouseButton(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID)));
    feed(finger(SDL_FINGERDOWN, 78, 0.1f, 0.9f));
    frames(1);
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().touch(0).fingerId, 0);
    EXPECT_FLOAT_EQ(input().touch(0).position.x, 540.0f);
    EXPECT_FLOAT_EQ(input().touch(0).position.y, 1440.0f);
    EXPECT_EQ(input().touch(1).fingerId, 1);

    feed(finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    frames(2);
    feed(finger(SDL_FINGERDOWN, 79, 0.3f, 0.3f));
    frames(1);
    EXPECT_NE(input().findTouch(0), nullptr) << "a freed finger number is handed out again";
    EXPECT_EQ(input().findTouch(0)->phase, engine::TouchPhase::Began);
}

TEST_F(InputBridgeTest, OverlaysBlockPressesButNeverStrandAFinger) {
    EXPECT_FALSE(feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), /*blocked=*/true));
    frames(1);
    EXPECT_EQ(input().touchCount(), 0);

    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    frames(1);
    // An ad opens while the finger is down: the release still reaches the game.
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONUP, 12, 12), /*blocked=*/true));
    frames(1);
    EXPECT_EQ(input().touch(0).phase, engine::TouchPhase::Ended);

    feed(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 20, 20));
    frames(1);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    feed(focus);
    frames(1);
    ASSERT_EQ(input().touchCount(), 2);
    for (const engine::Touch& t : input().touches()) EXPECT_EQ(t.phase, engine::TouchPhase::Ended);
    frames(1);
    EXPECT_EQ(input().touchCount(), 0);
}

}  // namespace
}  // namespace desktop
