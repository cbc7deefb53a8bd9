// Runs the simulated ad network on the engine's real clock and stops game time while one of its
// full-screen ads is on screen, as a phone's game loop stops under an ad: the ad counts down on its own
// clock, and the game resumes where it was once the ad has gone. The desktop game and the headless
// runner both run on it.
#pragma once

#include "engine/core/Engine.hpp"
#include "engine/services/LocalAdService.hpp"

namespace engine {

class LocalAdClock final : public EngineSystem {
public:
    // ads and time must outlive this clock.
    LocalAdClock(LocalAdService& ads, Time& time);
    ~LocalAdClock() override;
    LocalAdClock(const LocalAdClock&) = delete;
    LocalAdClock& operator=(const LocalAdClock&) = delete;

    FrameSlot slot() const override { return FrameSlot::Services; }
    void realTimeStep(float realDt) override { ads_.advance(realDt); }

private:
    LocalAdService& ads_;
};

// Owns a clock for ads in the engine (a real-clock system, provided as a service).
LocalAdClock& installLocalAdClock(Engine& engine, LocalAdService& ads);

}  // namespace engine
