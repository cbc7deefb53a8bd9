/*
 * Feeds raw pointer events to the input between frames and checks the touches that each frame then
 * presents. Events wait until a frame applies them: moves merge into one change of position, and a
 * release that arrives together with its press is held over so that both phases can be seen.
 * Finger 0 also drives a simpler primary-pointer view. Misfed events are logged without disturbing
 * the other touches, while an observer sees the calls just as they were made.
 */
#include <limits>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/Screen.hpp"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    void frame() { engine.frame(0.02f); }
    // Phase of a finger this frame, or "gone".
    std::string phaseOf(int finger) const {
        const Touch* t = input.findTouch(finger);
        return t ? toString(t->phase) : "gone";
    }

    // Must stay declared ahead of `input`, because members are initialised in this order and
    // `installInput` needs a constructed engine.
    Engine engine;
    Input& input = installInput(engine);
};

TEST_F(InputTest, TouchGoesThroughEveryPhaseAndIsGoneAfterItsReleaseFrame) {
    input.pointerDown(3, {10, 10});
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).fingerId, 3);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.touch(0).position, (Vec2{10, 10}));
    EXPECT_EQ(input.touch(0).deltaPosition, Vec2::zero());

    frame();
    EXPECT_EQ(phaseOf(3), "stationary");

    input.pointerMove(3, {12, 11});
    input.pointerMove(3, {15, 12});
    frame();
    EXPECT_EQ(phaseOf(3), "moved");
    EXPECT_EQ(input.touch(0).position, (Vec2{15, 12}));
    // The two moves show up as one step from the last frame's position: (15, 12) - (10, 10) = (5,
    // 2). The point (12, 11) in between is not reported.
    EXPECT_EQ(input.touch(0).deltaPosition, (Vec2{5, 2}));

    // A move back to where it was is no movement for this frame.
    input.pointerMove(3, {20, 20});
    input.pointerMove(3, {15, 12});
    frame();
    EXPECT_EQ(phaseOf(3), "stationary");

    input.pointerUp(3, {20, 12});
    frame();
    EXPECT_EQ(phaseOf(3), "ended");
    EXPECT_EQ(input.touch(0).position, (Vec2{20, 12}));
    // A release carries a position of its own, so the touch can still travel in its last frame:
    // from (15, 12) to (20, 12).
    EXPECT_EQ(input.touch(0).deltaPosition, (Vec2{5, 0}));

    // An ended touch stays listed for one frame, which gives callers a chance to see it, and is
    // dropped here.
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, TapBetweenTwoFramesStillGetsABeganAndAnEndedFrame) {
    input.pointerDown(0, {1, 1});
    input.pointerMove(0, {5, 5});
    input.pointerUp(0, {9, 9});
    // The same finger again before the next frame: a second touch after the first is over.
    input.pointerDown(0, {100, 100});
    input.pointerUp(0, {100, 100});

    // The five events spread over four frames. The first presents the press with its move already
    // applied at (5, 5), the second the release at (9, 9). The second touch waits for the first to
    // be over and takes frames three and four.
    std::vector<std::string> phases;
    std::vector<Vec2> positions;
    for (int i = 0; i < 5; ++i) {
        frame();
        phases.push_back(phaseOf(0));
        positions.push_back(input.pointerPosition());
    }
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "ended", "began", "ended", "gone"}));
    EXPECT_EQ(positions[0], (Vec2{5, 5}));
    EXPECT_EQ(positions[1], (Vec2{9, 9}));
    EXPECT_EQ(positions[2], (Vec2{100, 100}));
}

TEST_F(InputTest, PrimaryPointerViewFollowsFingerZero) {
    struct Row {
        bool down, held, up;
    };
    std::vector<Row> seen;
    auto look = [&] {
        frame();
        // Without arguments these names ask about the primary pointer; with a finger and a
        // position they feed an event.
        seen.push_back({input.pointerDown(), input.pointerHeld(), input.pointerUp()});
    };
    look();  // nothing yet
    input.pointerDown(0, {50, 60});
    look();
    input.pointerMove(0, {70, 80});
    look();
    input.pointerUp(0, {75, 85});
    look();
    look();
    // `down` and `up` are true for a single frame each. `held` starts together with `down` and is
    // already false in the frame of the release.
    std::vector<Row> expected{{false, false, false}, {true, true, false}, {false, true, false},
                              {false, false, true},  {false, false, false}};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].down, expected[i].down) << "frame " << i;
        EXPECT_EQ(seen[i].held, expected[i].held) << "frame " << i;
        EXPECT_EQ(seen[i].up, expected[i].up) << "frame " << i;
    }
    // After release the pointer is where it was last seen.
    EXPECT_EQ(input.pointerPosition(), (Vec2{75, 85}));
}

TEST_F(InputTest, TwoFingersAreListedInTheOrderTheyWentDown) {
    input.pointerDown(1, {100, 100});
    frame();
    input.pointerDown(0, {200, 200});
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    // The list follows the order of pressing and not the finger ids, so finger 1 comes before
    // finger 0.
    EXPECT_EQ(input.touch(0).fingerId, 1);
    EXPECT_EQ(input.touch(1).fingerId, 0);
    EXPECT_EQ(phaseOf(1), "stationary");
    EXPECT_EQ(phaseOf(0), "began");

    // Finger 1 lifting is not the primary pointer lifting.
    input.pointerUp(1, {100, 100});
    input.pointerMove(0, {210, 200});
    frame();
    EXPECT_EQ(phaseOf(1), "ended");
    EXPECT_EQ(phaseOf(0), "moved");
    // Finger 1 ended in this frame, but the primary view looks at finger 0, which is still down.
    EXPECT_FALSE(input.pointerUp());
    EXPECT_TRUE(input.pointerHeld());

    frame();
    ASSERT_EQ(input.touchCount(), 1);
    // With the ended touch gone, finger 0 moves up to index 0. An index is therefore good for one
    // frame only; `findTouch` with the finger id keeps working.
    EXPECT_EQ(input.touch(0).fingerId, 0);
}

TEST_F(InputTest, MisfedEventsAreLoggedAndDoNotBreakTheTouches) {
    LogCapture log;
    // Neither finger 4 nor finger 5 is down, so there is no touch for these two events to change.
    // The negative id and the NaN position are refused as well, which leaves finger 0 as the only
    // touch.
    input.pointerMove(4, {1, 1});
    input.pointerUp(5, {1, 1});
    input.pointerDown(-1, {1, 1});
    input.pointerDown(2, {1, std::numeric_limits<float>::quiet_NaN()});
    input.pointerDown(0, {10, 10});
    input.pointerDown(0, {30, 10});  // already down: counts as a move
    frame();
    EXPECT_TRUE(log.contains("pointerMove: finger 4"));
    EXPECT_TRUE(log.contains("pointerUp: finger 5"));
    EXPECT_TRUE(log.contains("finger ids are non-negative, got -1"));
    EXPECT_TRUE(log.contains("position of finger 2 is not a finite number"));
    EXPECT_TRUE(log.contains("is already down; taken as a move"));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    // The repeated press moved the touch to (30, 10) before its first frame, so it still counts as
    // begun and there is only one of it.
    EXPECT_EQ(input.touch(0).position, (Vec2{30, 10}));

    // With one touch the valid index is 0. Asking for index 1 logs the misuse and yields a touch
    // with finger id -1, which no real finger has.
    EXPECT_EQ(input.touch(1).fingerId, -1);
    EXPECT_TRUE(log.contains("Input::touch(1): there are 1 touches this frame"));
}

TEST_F(InputTest, TheObserverSeesEveryEventAsFedEvenThoseTheInputRefuses) {
    // A recorder keeps the calls, not their outcome: fed again, the same calls give the same touches.
    std::vector<std::tuple<Input::EventKind, int, Vec2>> seen;
    // The callback holds `seen` by reference while the input belongs to the fixture and lives
    // longer, so it has to be detached before the test ends.
    input.setObserver([&](Input::EventKind kind, int finger, Vec2 at) { seen.emplace_back(kind, finger, at); });
    LogCapture log;
    input.pointerDown(0, {10, 10});
    input.pointerMove(-1, {1, 1});
    input.pointerUp(0, {12, 10});
    const std::vector<std::tuple<Input::EventKind, int, Vec2>> expected = {
        {Input::EventKind::Down, 0, {10, 10}}, {Input::EventKind::Move, -1, {1, 1}}, {Input::EventKind::Up, 0, {12, 10}}};
    // The move of finger -1 is in the list although the input does not accept it, and the order
    // matches the calls.
    EXPECT_EQ(seen, expected);
    input.setObserver(nullptr);
    input.pointerDown(1, {1, 1});
    // The press of finger 1 came after the observer was removed, so the count stays at 3.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(InputTest, InstallProvidesAPhoneSizedScreenOnce) {
    ASSERT_NE(engine.find<Screen>(), nullptr);
    EXPECT_EQ(engine.get<Screen>().width, 540);
    EXPECT_EQ(engine.get<Screen>().height, 960);
    LogCapture log;
    // A second install gives back the input already there and logs a message, so the engine still
    // runs a single system.
    EXPECT_EQ(&installInput(engine), &input);
    EXPECT_TRUE(log.contains("input is already installed"));
    EXPECT_EQ(engine.systems().size(), 1u);
}

}  // namespace
}  // namespace engine
