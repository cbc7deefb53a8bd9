// Holds the desktop loop to the game's frame rate, so that it does not draw hundreds of frames a
// second on a phone-sized scene. Vsync paces the loop where the display has it; this is the limiter
// for everywhere else (and a backstop under vsync, where it finds nothing left to wait).
#pragma once

#include <chrono>

namespace desktop {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // How long to wait at `now`, at the end of a frame, for the next one to be due at `fps` frames per
    // second (0 or less: at once). Deadlines advance by whole frames, so rounding in the waits does
    // not add up; a frame that ran more than a frame late starts the count afresh rather than rushing
    // to catch up.
    Clock::duration waitBeforeNext(int fps, Clock::time_point now);

private:
    int fps_ = 0;
    Clock::time_point due_;
};

}  // namespace desktop
