/*
 * Turns the JSON text of the services settings into a ServiceConfig, or throws ServiceConfigError
 * at the first problem it meets. load passes the file's text to parse, which wraps the root object
 * in a SectionReader and opens a nested reader for each section. A reader carries the dotted
 * prefix and the source name, so its errors need no context from the caller. Each section rejects
 * unknown keys before its values are read, and small predicates decide whether a string has the
 * right format. The finished config holds copies, so nothing in it refers to the JSON tree.
 */
#include "engine/services/ServiceConfig.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.hpp"

namespace engine {

namespace {

using Json = nlohmann::json;

// Reads one section of the file and reports problems by the setting's dotted name. No message ever
// contains a value: the values of this file are secrets.
class SectionReader {
public:
    // Keeps references to the JSON object and the source name, so both must outlive the reader;
    // the prefix is its own copy.
    SectionReader(const Json& object, std::string prefix, const std::string& source)
        : object_(object), prefix_(std::move(prefix)), source_(source) {}

    // Marked noreturn so that callers can use a checked value right after the call, as require
    // does with its iterator.
    [[noreturn]] void fail(const std::string& key, const std::string& problem) const {
        throw ServiceConfigError(source_ + ": setting '" + name(key) + "' " + problem);
    }

    // Unknown keys are errors: a misspelt setting would otherwise leave the real one missing or,
    // worse, silently keep a default.
    void rejectUnknown(std::initializer_list<const char*> known) const {
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            const bool isKnown = std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
            if (!isKnown) throw ServiceConfigError(source_ + ": unknown setting '" + name(it.key()) + "'");
        }
    }

    // A key whose value is JSON null counts as present; the type check of the calling method then
    // refuses it.
    const Json& require(const std::string& key) const {
        auto it = object_.find(key);
        if (it == object_.end()) fail(key, "is missing");
        return *it;
    }

    SectionReader section(const std::string& key) const {
        const Json& value = require(key);
        if (!value.is_object()) fail(key, "must be an object of settings");
        // Name and dot become the nested reader's prefix: from the top reader, "ads" gives "ads.",
        // so a bad "sdk_key" is reported as 'ads.sdk_key'.
        return SectionReader(value, name(key) + ".", source_);
    }

    std::string text(const std::string& key) const {
        const Json& value = require(key);
        if (!value.is_string()) fail(key, "must be a string");
        return value.get<std::string>();
    }

    // The format text completes the phrase "must be ...", so a failure describes the expected
    // shape without quoting the value.
    std::string matching(const std::string& key, bool (*valid)(const std::string&), const std::string& format) const {
        std::string value = text(key);
        if (!valid(value)) fail(key, "must be " + format);
        return value;
    }

    Secret secret(const std::string& key, bool (*valid)(const std::string&), const std::string& format) const {
        return Secret(name(key), matching(key, valid, format));
    }

    double number(const std::string& key, double min, double max) const {
        const Json& value = require(key);
        if (!value.is_number()) fail(key, "must be a number");
        const double result = value.get<double>();
        if (result < min || result > max) fail(key, "must be between " + show(min) + " and " + show(max));
        return result;
    }

    std::int64_t integer(const std::string& key, std::int64_t min, std::int64_t max) const {
        const Json& value = require(key);
        // A number written as 5.0 is stored as floating point and fails here, although its value
        // is whole.
        if (!value.is_number_integer()) fail(key, "must be a whole number");
        // Checked while still unsigned: 18446744073709551615 would become -1 in the signed
        // conversion below and could then fall inside a range that admits negatives.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
            fail(key, "must be at most " + std::to_string(max));
        }
        const std::int64_t result = value.get<std::int64_t>();
        if (result < min || result > max) fail(key, "must be between " + std::to_string(min) + " and " + std::to_string(max));
        return result;
    }

private:
    std::string name(const std::string& key) const { return prefix_ + key; }
    // Stream formatting keeps the limits short: 3600 prints as "3600", where std::to_string would
    // give "3600.000000".
    static std::string show(double v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }

    const Json& object_;
    std::string prefix_;
    const std::string& source_;
};

// Takes each char as unsigned, because the cctype functions have undefined behaviour for negative
// values other than EOF. An empty string passes, so callers that need content check the length
// themselves.
bool allOf(const std::string& s, int (*pred)(int)) {
    return std::all_of(s.begin(), s.end(), [pred](unsigned char c) { return pred(c) != 0; });
}

int isKeyChar(int c) { return std::isalnum(c) || c == '-' || c == '_'; }
int isLowerHex(int c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); }

bool isSdkKey(const std::string& s) { return s.size() == 86 && allOf(s, isKeyChar); }
bool isAdUnitId(const std::string& s) { return s.size() == 16 && allOf(s, isLowerHex); }
bool isAnalyticsKey(const std::string& s) {
    return s.size() >= ServiceConfig::kMinAnalyticsKeyLength && allOf(s, isKeyChar);
}

bool isWebAddress(const std::string& s) {
    const bool scheme = s.starts_with("https://") || s.starts_with("http://");
    const auto host = s.find("://") + 3;
    return scheme && s.size() > host && allOf(s, [](int c) { return std::isgraph(c); });
}

bool isCountryCode(const std::string& s) { return s.size() == 2 && allOf(s, [](int c) { return std::isupper(c); }); }

// Lists the accepted names for the error text. The enumerators are written out by hand, so a new
// position must be added here to appear in the message.
std::string positionNames() {
    std::string names;
    for (auto p : {BannerPosition::TopLeft, BannerPosition::TopCenter, BannerPosition::TopRight, BannerPosition::Centered,
                   BannerPosition::CenterLeft, BannerPosition::CenterRight, BannerPosition::BottomLeft,
                   BannerPosition::BottomCenter, BannerPosition::BottomRight}) {
        if (!names.empty()) names += ", ";
        names += toString(p);
    }
    return names;
}

// Every key in the list is required, so close_after_seconds must be present even when viewer is
// watch_to_end.
LocalAdSettings readLocalNetwork(const SectionReader& net) {
    net.rejectUnknown({"seed", "init_latency_seconds", "load_latency_seconds", "fill_rate", "display_failure_rate",
                       "interstitial_seconds", "rewarded_seconds", "viewer", "close_after_seconds", "country_code",
                       "network_name", "interstitial_revenue", "rewarded_revenue", "banner_revenue", "reward_label",
                       "reward_amount"});
    constexpr double kLong = 3600.0;  // seconds; anything longer is a typo, not a simulation
    constexpr double kMaxRevenue = 1000.0;
    LocalAdSettings s;
    // integer returns a signed 64-bit value, so the seed stops at 9223372036854775807 and the cast
    // to unsigned cannot change it.
    s.seed = static_cast<std::uint64_t>(net.integer("seed", 0, std::numeric_limits<std::int64_t>::max()));
    s.initLatency = net.number("init_latency_seconds", 0.0, kLong);
    s.loadLatency = net.number("load_latency_seconds", 0.0, kLong);
    s.fillRate = net.number("fill_rate", 0.0, 1.0);
    s.displayFailureRate = net.number("display_failure_rate", 0.0, 1.0);
    s.interstitialSeconds = net.number("interstitial_seconds", 0.0, kLong);
    s.rewardedSeconds = net.number("rewarded_seconds", 0.0, kLong);
    const std::string viewer = net.text("viewer");
    const auto policy = viewerPolicyFromString(viewer);
    if (!policy) net.fail("viewer", "must be watch_to_end or close_early");
    s.viewer = *policy;
    s.closeAfterSeconds = net.number("close_after_seconds", 0.0, kLong);
    s.countryCode = net.text("country_code");
    if (!isCountryCode(s.countryCode)) net.fail("country_code", "must be two upper-case letters");
    s.networkName = net.text("network_name");
    if (s.networkName.empty()) net.fail("network_name", "must not be empty");
    s.interstitialRevenue = net.number("interstitial_revenue", -1.0, kMaxRevenue);
    s.rewardedRevenue = net.number("rewarded_revenue", -1.0, kMaxRevenue);
    s.bannerRevenue = net.number("banner_revenue", -1.0, kMaxRevenue);
    s.rewardLabel = net.text("reward_label");
    s.rewardAmount = static_cast<int>(net.integer("reward_amount", 0, std::numeric_limits<int>::max()));
    return s;
}

}  // namespace

ServiceConfig ServiceConfig::load(const std::filesystem::path& file) {
    std::error_code ignored;
    // The error_code overload keeps a failed status query from throwing; a missing file does not
    // count as a directory and is reported by the open check below.
    if (std::filesystem::is_directory(file, ignored)) {
        throw ServiceConfigError(file.string() + ": is a folder, not the services settings file");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ServiceConfigError(file.string() + ": cannot open the services settings file");
    std::ostringstream content;
    content << in.rdbuf();
    return parse(content.str(), file.string());
}

ServiceConfig ServiceConfig::parse(std::string_view text, const std::string& source) {
    // Declared outside the try block because the readers below refer into it until parse returns.
    Json root;
    try {
        root = parseJsonText(text, source);
    } catch (const JsonTextError& e) {
        // Only the position: the parser's detail quotes what it read, which may be part of a key.
        throw ServiceConfigError(source + ": " + e.problem() + " at line " + std::to_string(e.line()) + ", column " +
                                 std::to_string(e.column()));
    }
    if (!root.is_object()) throw ServiceConfigError(source + ": the file must hold one JSON object of settings");

    const SectionReader top(root, "", source);
    // Runs before the reads so that a misspelt key is itself named as unknown, instead of
    // surfacing as the correct key missing.
    top.rejectUnknown({"ads", "analytics", "privacy_policy_url", "local_ad_network"});

    ServiceConfig config;
    const SectionReader ads = top.section("ads");
    ads.rejectUnknown({"sdk_key", "banner_ad_unit_id", "interstitial_ad_unit_id", "rewarded_ad_unit_id",
                       "banner_position", "banner_refresh_seconds"});
    // The format texts repeat the lengths checked in isSdkKey and isAdUnitId, so change them
    // together.
    config.sdkKey = ads.secret("sdk_key", isSdkKey, "86 letters, digits, '-' or '_'");
    constexpr const char* kUnitFormat = "16 lower-case hexadecimal digits";
    config.bannerAdUnitId = ads.matching("banner_ad_unit_id", isAdUnitId, kUnitFormat);
    config.interstitialAdUnitId = ads.matching("interstitial_ad_unit_id", isAdUnitId, kUnitFormat);
    config.rewardedAdUnitId = ads.matching("rewarded_ad_unit_id", isAdUnitId, kUnitFormat);
    const auto position = bannerPositionFromString(ads.text("banner_position"));
    if (!position) ads.fail("banner_position", "must be one of " + positionNames());
    config.bannerPosition = *position;
    config.bannerRefreshSeconds = static_cast<int>(ads.integer("banner_refresh_seconds", 1, 3600));

    const SectionReader analytics = top.section("analytics");
    analytics.rejectUnknown({"event_analytics_key", "revenue_analytics_key"});
    // Built from the constant that isAnalyticsKey checks, so message and rule agree on the minimum
    // of 16.
    const std::string kKeyFormat =
        "at least " + std::to_string(kMinAnalyticsKeyLength) + " letters, digits, '-' or '_'";
    config.eventAnalyticsKey = analytics.secret("event_analytics_key", isAnalyticsKey, kKeyFormat);
    config.revenueAnalyticsKey = analytics.secret("revenue_analytics_key", isAnalyticsKey, kKeyFormat);

    config.privacyPolicyUrl = top.text("privacy_policy_url");
    if (!isWebAddress(config.privacyPolicyUrl)) {
        top.fail("privacy_policy_url", "must be an http:// or https:// address without spaces");
    }

    config.localAdNetwork = readLocalNetwork(top.section("local_ad_network"));
    return config;
}

// A Secret added to the config has to be listed here as well, or this redactor will not be given
// it.
Redactor ServiceConfig::redactor() const {
    return Redactor({sdkKey, eventAnalyticsKey, revenueAnalyticsKey});
}

}  // namespace engine
