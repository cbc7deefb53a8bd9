// Game time for one run: keeps counting across scene loads, reads the fixed step inside fixed steps.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float kFixedStep = 0.02f;

    // Seconds since the run started; the same value for the whole frame.
    double time() const { return time_; }
    // Seconds of this frame, or the fixed step while fixed steps run.
    float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
    float frameDeltaTime() const { return deltaTime_; }
    float fixedDeltaTime() const { return kFixedStep; }
    bool inFixedStep() const { return inFixedStep_; }
    std::int64_t frameCount() const { return frameCount_; }

    // Frames per second the front end aims for; 0 means as fast as the display allows.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps < 0 ? 0 : fps; }

private:
    friend class Engine;
    double time_ = 0.0;
    float deltaTime_ = 0.0f;
    bool inFixedStep_ = false;
    std::int64_t frameCount_ = 0;
    int targetFrameRate_ = 60;
};

}  // namespace engine
