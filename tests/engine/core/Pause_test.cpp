// A paused game: frames go by on the real clock while game time, the game's hooks, delayed calls and
// routines wait; the main-thread queue and the real-clock systems run on.
#include "CoreFixture.hpp"

namespace engine::testing {
namespace {

class Sleeper : public Component {
public:
    double wokeAt = -1.0;      // game seconds
    double wokeAtReal = -1.0;  // real seconds
    Routine nap(float seconds) {
        co_await wait(seconds);
        wokeAt = time().time();
        wokeAtReal = time().realTime();
    }
};

// A module on the real clock that pauses the game from its first real second to its fourth, as the ad
// clock does while a full-screen ad shows. The bounds sit between frames, clear of rounding.
class RealClockModule : public EngineSystem {
public:
    explicit RealClockModule(Time& time) : time_(time) {}
    FrameSlot slot() const override { return FrameSlot::Services; }
    void realTimeStep(float dt) override {
        seen += dt;
        time_.setPaused(seen > 1.01 && seen < 4.01);
    }
    void beginFrame(float) override { ++gameFrames; }
    double seen = 0.0;
    int gameFrames = 0;

private:
    Time& time_;
};

using Pause = CoreTest;

TEST_F(Pause, GameTimeAndEverythingOnItWaitWhileTheRealClockRunsOn) {
    auto& module = engine.own(std::make_unique<RealClockModule>(engine.time()));
    SceneObject& o = scene().createObject("O");
    Recorder& r = addRecorder(o, "r");
    auto& sleeper = o.addComponent<Sleeper>();
    frames(1);
    sleeper.startRoutine(sleeper.nap(1.5f));  // due at game time 1.52
    r.invoke("ping", 1.2f);                    // due at game time 1.22

    frames(50);  // real 1.02: the module pauses the game from the next frame on
    EXPECT_TRUE(engine.time().paused());
    EXPECT_NEAR(engine.time().time(), 1.02, 1e-6);
    const auto updatesBefore = only("r.update").size();
    int drained = 0;
    engine.mainThread().post([&] { ++drained; });
    frames(149);  // real 4.00, still paused
    EXPECT_NEAR(engine.time().time(), 1.02, 1e-6) << "game time stands still";
    EXPECT_EQ(engine.time().deltaTime(), 0.0f);
    EXPECT_NEAR(engine.time().realTime(), 4.00, 1e-6);
    EXPECT_EQ(only("r.update").size(), updatesBefore) << "no hook of the game runs";
    EXPECT_EQ(drained, 1) << "service callbacks still arrive";

    frames(1);  // the module lifts the pause during this frame; it stays a paused frame
    EXPECT_FALSE(engine.time().paused());
    EXPECT_NEAR(engine.time().time(), 1.02, 1e-6);
    frames(9);  // game 1.20
    EXPECT_EQ(r.pings, 0);
    frames(2);  // game 1.24
    EXPECT_EQ(r.pings, 1) << "the call came 1.2 s of game time after it was made";
    frames(16);  // game 1.56
    EXPECT_GE(sleeper.wokeAt, 1.52 - 1e-6);
    EXPECT_LE(sleeper.wokeAt, 1.54 + 1e-6) << "the routine slept 1.5 s of game time";
    EXPECT_GT(sleeper.wokeAtReal, 4.5) << "and the 3 s pause on top of it in real time";
    EXPECT_EQ(module.gameFrames, engine.time().frameCount()) << "input and the other systems wait too";
}

}  // namespace
}  // namespace engine::testing
