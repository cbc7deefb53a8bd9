// The behaviour of the simulated ad network: how fast it loads, how often it fills or fails, how long
// its ads run and what the simulated viewer does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class ViewerPolicy {
    WatchToEnd,  // the ad runs out (the desktop player may still close it early)
    CloseEarly,  // the viewer closes every full-screen ad after closeAfterSeconds
};

struct LocalAdSettings {
    std::uint64_t seed = 1;           // the network's own generator, so ads never shift the game's draws
    double initLatency = 0.5;         // seconds from initialize() to the initialised event
    double loadLatency = 1.0;         // seconds from a load request (or banner refresh) to its result
    double fillRate = 1.0;            // 0..1, chance that a load gets an ad
    double displayFailureRate = 0.0;  // 0..1, chance that showing a loaded ad fails
    double interstitialSeconds = 5.0;
    double rewardedSeconds = 15.0;
    ViewerPolicy viewer = ViewerPolicy::WatchToEnd;
    double closeAfterSeconds = 2.0;   // CloseEarly only; an ad shorter than this is watched
    std::string countryCode = "US";   // sent with the initialised event
    std::string networkName = "local";
    double interstitialRevenue = 0.01;  // US dollars per impression
    double rewardedRevenue = 0.02;
    double bannerRevenue = 0.001;
    std::string rewardLabel = "reward";
    int rewardAmount = 1;
};

// "watch_to_end" and "close_early", as in the settings file.
const char* toString(ViewerPolicy policy);
std::optional<ViewerPolicy> viewerPolicyFromString(std::string_view name);

}  // namespace engine
