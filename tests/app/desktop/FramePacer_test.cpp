// The frame limiter: waits that hold a loop to the rate, without drift, rush or waits for a stall.
#include <gtest/gtest.h>

#include "app/desktop/FramePacer.hpp"

namespace desktop {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacer, HoldsTheLoopToTheRateWithoutDriftOrRush) {
    FramePacer pacer;
    Clock::time_point now{};
    // Frames taking 5 ms at 60 fps: 600 frames take ten seconds, whatever each wait rounds to.
    for (int i = 0; i < 600; ++i) {
        now += 5ms;
        now += pacer.waitBeforeNext(60, now);
    }
    EXPECT_NEAR(std::chrono::duration<double>(now.time_since_epoch()).count(), 10.0, 0.02);

    // A stall of a second is not made up with a burst of frames that do not wait.
    now += 1s;
    EXPECT_EQ(pacer.waitBeforeNext(60, now), Clock::duration::zero());
    now += 5ms;
    EXPECT_NEAR(std::chrono::duration<double>(pacer.waitBeforeNext(60, now)).count(), 1.0 / 60 - 0.005, 1e-4);

    // No rate, no waits; a new rate counts from the frame it comes in.
    EXPECT_EQ(pacer.waitBeforeNext(0, now), Clock::duration::zero());
    EXPECT_NEAR(std::chrono::duration<double>(pacer.waitBeforeNext(30, now)).count(), 1.0 / 30, 1e-6);
}

}  // namespace
}  // namespace desktop
