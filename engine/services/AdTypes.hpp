// The plain values that travel with ad service calls and events: formats, ad details, errors, rewards,
// and banner placement.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Color.hpp"

namespace engine {

enum class AdFormat { Interstitial, Rewarded, Banner, MediumRectangle };

// Why a load or a display failed. The game logs these and otherwise ignores them.
enum class AdErrorCode {
    NoFill,          // the network had no ad to offer
    NotInitialized,  // a load was requested before the service was initialised
    NotReady,        // show was called with nothing loaded
    AlreadyShowing,  // another full-screen ad is on screen
    DisplayFailed,   // the ad was loaded but could not be shown
};

enum class BannerPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

// What the service knows about one ad: sent with loaded, displayed, clicked, hidden and revenue events.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    std::string placement;  // as given to show(); empty if none
    double revenue = 0.0;   // US dollars for this impression; -1 means the network did not say
};

struct AdError {
    AdErrorCode code = AdErrorCode::NoFill;
    std::string message;
};

// The network's reward for a watched rewarded video; the game pays its own reward instead.
struct AdReward {
    std::string label;
    int amount = 0;
};

// Sent with the initialised event.
struct SdkConfiguration {
    std::string countryCode;  // two-letter code of the player's country
};

const char* toString(AdFormat format);
const char* toString(AdErrorCode code);
// Lower-case names with underscores, as in the settings file: "bottom_center".
const char* toString(BannerPosition position);
std::optional<BannerPosition> bannerPositionFromString(std::string_view name);

}  // namespace engine
