#include "engine/services/LocalAdClock.hpp"

#include <memory>

namespace engine {

LocalAdClock::LocalAdClock(LocalAdService& ads, Time& time) : ads_(ads) {
    // Synchronous, so that the frame after the one that showed the ad is already paused.
    ads_.setFullScreenObserver([&time](bool showing) { time.setPaused(showing); });
    time.setPaused(ads_.isFullScreenAdShowing());
}

LocalAdClock::~LocalAdClock() { ads_.setFullScreenObserver(nullptr); }

LocalAdClock& installLocalAdClock(Engine& engine, LocalAdService& ads) {
    return engine.own(std::make_unique<LocalAdClock>(ads, engine.time()));
}

}  // namespace engine
