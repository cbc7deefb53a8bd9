// Game time for one run: keeps counting across scene loads, reads the fixed step inside fixed steps, and
// stands still while the game is paused; the real clock counts every frame.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float kFixedStep = 0.02f;

    // Seconds since the run started; the same value for the whole frame.
    double time() const { return time_; }
    // Seconds of this frame, or the fixed step while fixed steps run.
    float deltaTime() const { return delta_; }
    float frameDeltaTime() const { return deltaTime_; }
    float fixedDeltaTime() const { return kFixedStep; }
    bool inFixedStep() const { return inFixedStep_; }
    std::int64_t frameCount() const { return frameCount_; }  // frames of game time (paused ones not)

    // Seconds of every frame since the run started, paused or not: the clock a full-screen ad runs on.
    double realTime() const { return realTime_; }
    float realDeltaTime() const { return realDeltaTime_; }

    // While paused (a full-screen ad covers the game, as a phone's game loop stops under one), frames
    // pass without game time: time() stands still, deltaTime() is 0 and the game's components, delayed
    // calls, routines, physics and input wait. The main-thread queue still drains and the systems on the
    // real clock still run (EngineSystem::realTimeStep). A pause set during a frame holds from the next.
    bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }

    // Frames per second the front end aims for; 0 means as fast as the display allows.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps < 0 ? 0 : fps; }

private:
    friend class Engine;
    // The engine switches both together; deltaTime() is one read, as components call it every frame.
    void setFixedStep(bool inside) {
        inFixedStep_ = inside;
        delta_ = inside ? kFixedStep : deltaTime_;
    }
    double time_ = 0.0;
    float deltaTime_ = 0.0f;
    double realTime_ = 0.0;
    float realDeltaTime_ = 0.0f;
    bool paused_ = false;
    float delta_ = 0.0f;
    bool inFixedStep_ = false;
    std::int64_t frameCount_ = 0;
    int targetFrameRate_ = 60;
};

}  // namespace engine
