// The services' settings from content/config/services.json: the ad SDK key and ad-unit identifiers,
// banner placement and refresh, the analytics keys, the privacy-policy address and the simulated
// network's behaviour. The SDK and analytics keys stay wrapped in Secret from the file to the service
// that uses them. Ad-unit ids are no secret (they ship inside every copy of the app, and revenue is
// attributed by them), so they travel as plain text.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/services/AdTypes.hpp"
#include "engine/services/LocalAdSettings.hpp"
#include "engine/services/Redactor.hpp"
#include "engine/services/Secret.hpp"

namespace engine {

// A settings file that cannot be used. The message names the file and the setting, never a value.
class ServiceConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ServiceConfig {
    static constexpr const char* kFileName = "services.json";

    Secret sdkKey;                // ads.sdk_key: 86 letters, digits, '-' or '_'
    std::string bannerAdUnitId;        // ads.banner_ad_unit_id: 16 lower-case hexadecimal digits
    std::string interstitialAdUnitId;  // ads.interstitial_ad_unit_id: likewise
    std::string rewardedAdUnitId;      // ads.rewarded_ad_unit_id: likewise
    BannerPosition bannerPosition = BannerPosition::BottomCenter;  // ads.banner_position
    int bannerRefreshSeconds = 0;                                  // ads.banner_refresh_seconds, > 0
    // analytics.*: at least kMinAnalyticsKeyLength letters, digits, '-' or '_'. A key of a few
    // characters would be redacted out of every line that happens to contain them.
    static constexpr std::size_t kMinAnalyticsKeyLength = 16;
    Secret eventAnalyticsKey;     // analytics.event_analytics_key
    Secret revenueAnalyticsKey;   // analytics.revenue_analytics_key
    std::string privacyPolicyUrl; // privacy_policy_url: the only page the game may open
    LocalAdSettings localAdNetwork;  // local_ad_network.*

    // Reads and checks the file: every setting must be present, of its type and format, and no unknown
    // setting may appear (a misspelt key would otherwise be silently ignored).
    // Throws ServiceConfigError naming the file and the setting at fault.
    static ServiceConfig load(const std::filesystem::path& file);
    // As load, from text; source is the name used in error messages.
    static ServiceConfig parse(std::string_view text, const std::string& source);

    // Knows the SDK and analytics keys, for the writers of logs and traces.
    Redactor redactor() const;
};

}  // namespace engine
