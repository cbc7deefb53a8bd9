#include "app/desktop/FramePacer.hpp"

namespace desktop {

FramePacer::Clock::duration FramePacer::waitBeforeNext(int fps, Clock::time_point now) {
    if (fps <= 0) {
        fps_ = 0;
        return Clock::duration::zero();
    }
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    if (fps != fps_) {  // the first frame, or a new rate: count from here
        fps_ = fps;
        due_ = now + period;
        return period;
    }
    due_ += period;
    if (due_ > now) return due_ - now;
    if (now - due_ > period) due_ = now;  // far behind (a stall): start counting afresh
    return Clock::duration::zero();
}

}  // namespace desktop
