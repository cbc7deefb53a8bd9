/*
 * Checks that the services settings load from the shipped file and that bad input is rejected with
 * a precise message. Most failure cases start from the shipped JSON, break one setting and parse
 * the result, so a single fault decides the message. Errors name the source and the setting or
 * place, but must not reveal a key. The closing tests cover the secret type and the redactor,
 * which keep key values out of printed text.
 */
#include "engine/services/ServiceConfig.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/services/TempDir.hpp"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// The content directory is a macro string literal supplied by the build, so the tests read the
// real settings whatever the working directory is.
const std::string kShipped = std::string(PRECINCT_CONTENT_DIR) + "/config/services.json";

// Reads the file without the settings loader, so tests can edit the raw JSON before it is
// validated.
Json shippedJson() {
    std::ifstream in(kShipped);
    return Json::parse(in);
}

std::vector<std::string> secretValues(const ServiceConfig& c) {
    return {c.sdkKey.reveal(), c.eventAnalyticsKey.reveal(), c.revenueAnalyticsKey.reveal()};
}

// An empty string passes, because it holds no character outside the alphabet; callers therefore
// check the length as well.
bool allOf(const std::string& s, const char* alphabet) { return s.find_first_not_of(alphabet) == std::string::npos; }

// Pins the format of the shipped values, not the values themselves, so a key can be replaced by
// another of the same form without touching this test.
TEST(ServiceConfig, TheShippedSettingsLoadInTheirFormats) {
    const ServiceConfig config = ServiceConfig::load(kShipped);
    const char* keyChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    EXPECT_EQ(config.sdkKey.reveal().size(), 86u);
    EXPECT_TRUE(allOf(config.sdkKey.reveal(), keyChars));
    // The length and the alphabet are checked separately: 16 characters, all digits or lower-case
    // a to f.
    for (const std::string* unit : {&config.bannerAdUnitId, &config.interstitialAdUnitId, &config.rewardedAdUnitId}) {
        EXPECT_EQ(unit->size(), 16u) << *unit;
        EXPECT_TRUE(allOf(*unit, "0123456789abcdef")) << *unit;
    }
    EXPECT_EQ(config.bannerPosition, BannerPosition::BottomCenter);
    EXPECT_EQ(config.bannerRefreshSeconds, 22);
    EXPECT_GE(config.eventAnalyticsKey.reveal().size(), ServiceConfig::kMinAnalyticsKeyLength);
    EXPECT_GE(config.revenueAnalyticsKey.reveal().size(), ServiceConfig::kMinAnalyticsKeyLength);
    EXPECT_TRUE(config.privacyPolicyUrl.starts_with("https://"));
    EXPECT_EQ(config.sdkKey.name(), "ads.sdk_key");
}

// One row of the table: a label, an edit applied to a fresh copy of the shipped settings, and the
// message that edit must cause.
struct BrokenCase {
    const char* name;
    std::function<void(Json&)> breakIt;
    std::string expected;  // the part of the message after "<file>: "
};

TEST(ServiceConfig, EachBrokenSettingIsNamedWithTheFileAndNeverWithAValue) {
    const ServiceConfig good = ServiceConfig::load(kShipped);
    const std::vector<BrokenCase> cases = {
        {"missing key", [](Json& j) { j["ads"].erase("sdk_key"); }, "setting 'ads.sdk_key' is missing"},
        {"mistyped key", [](Json& j) { j["ads"]["sdk_key"] = 86; }, "setting 'ads.sdk_key' must be a string"},
        {"key one short",
         [](Json& j) { j["ads"]["sdk_key"] = j["ads"]["sdk_key"].get<std::string>().substr(1); },
         "setting 'ads.sdk_key' must be 86 letters, digits, '-' or '_'"},
        {"key with a space",
         [](Json& j) {
             // Replacing a character keeps the length at 86, so only the check on allowed
             // characters can reject this key.
             auto key = j["ads"]["sdk_key"].get<std::string>();
             key[0] = ' ';
             j["ads"]["sdk_key"] = key;
         },
         "setting 'ads.sdk_key' must be 86 letters, digits, '-' or '_'"},
        {"upper-case ad unit",
         [](Json& j) { j["ads"]["rewarded_ad_unit_id"] = "0123456789ABCDEF"; },
         "setting 'ads.rewarded_ad_unit_id' must be 16 lower-case hexadecimal digits"},
        {"missing section", [](Json& j) { j.erase("analytics"); }, "setting 'analytics' is missing"},
        {"section not an object", [](Json& j) { j["ads"] = "x"; }, "setting 'ads' must be an object of settings"},
        {"misspelt setting",
         [](Json& j) { j["ads"]["banner_refresh_secs"] = 22; }, "unknown setting 'ads.banner_refresh_secs'"},
        {"unknown position", [](Json& j) { j["ads"]["banner_position"] = "bottom"; },
         "setting 'ads.banner_position' must be one of top_left, top_center, top_right, centered, center_left, "
         "center_right, bottom_left, bottom_center, bottom_right"},
        {"fractional refresh", [](Json& j) { j["ads"]["banner_refresh_seconds"] = 22.5; },
         "setting 'ads.banner_refresh_seconds' must be a whole number"},
        {"zero refresh", [](Json& j) { j["ads"]["banner_refresh_seconds"] = 0; },
         "setting 'ads.banner_refresh_seconds' must be between 1 and 3600"},
        {"empty analytics key", [](Json& j) { j["analytics"]["revenue_analytics_key"] = ""; },
         "setting 'analytics.revenue_analytics_key' must be at least 16 letters, digits, '-' or '_'"},
        // "1" or "ad" would be redacted out of every line that holds those characters.
        {"absurdly short analytics key", [](Json& j) { j["analytics"]["event_analytics_key"] = "ad"; },
         "setting 'analytics.event_analytics_key' must be at least 16 letters, digits, '-' or '_'"},
        {"privacy page not on the web", [](Json& j) { j["privacy_policy_url"] = "file:///etc/passwd"; },
         "setting 'privacy_policy_url' must be an http:// or https:// address without spaces"},
        {"fill rate above one", [](Json& j) { j["local_ad_network"]["fill_rate"] = 1.5; },
         "setting 'local_ad_network.fill_rate' must be between 0 and 1"},
        {"unknown viewer", [](Json& j) { j["local_ad_network"]["viewer"] = "skip"; },
         "setting 'local_ad_network.viewer' must be watch_to_end or close_early"},
        {"negative seed", [](Json& j) { j["local_ad_network"]["seed"] = -1; },
         "setting 'local_ad_network.seed' must be between 0 and 9223372036854775807"},
        {"not an object at all", [](Json& j) { j = Json::array({1, 2}); },
         "the file must hold one JSON object of settings"},
    };
    // Each row parses the shipped file again, so one row's damage cannot carry over into the next.
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Json json = shippedJson();
        c.breakIt(json);
        try {
            // The second argument only labels the source: the text comes from memory, and the
            // label becomes the prefix of the message.
            ServiceConfig::parse(json.dump(2), "content/config/services.json");
            // This records a failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "loaded";
        } catch (const ServiceConfigError& e) {
            const std::string message = e.what();
            // Comparing the full message, not a part of it, catches any added detail, such as a
            // quoted value.
            EXPECT_EQ(message, "content/config/services.json: " + c.expected);
            for (const std::string& value : secretValues(good)) {
                EXPECT_EQ(message.find(value), std::string::npos) << "a secret value is in the message";
            }
        }
    }
}

TEST(ServiceConfig, MalformedJsonGivesThePlaceButNotTheTextAroundIt) {
    const ServiceConfig good = ServiceConfig::load(kShipped);
    // The string holding the key is never closed: a parser quoting what it read would print the key.
    const std::string text = "{\n  \"ads\": {\n    \"sdk_key\": \"" + good.sdkKey.reveal() + "\n  }\n}\n";
    try {
        ServiceConfig::parse(text, "services.json");
        FAIL() << "loaded";
    } catch (const ServiceConfigError& e) {
        const std::string message = e.what();
        EXPECT_TRUE(message.starts_with("services.json: malformed JSON at line 3, column ")) << message;
        // Searching for the first ten characters also catches a message that quotes only the
        // beginning of the key.
        EXPECT_EQ(message.find(good.sdkKey.reveal().substr(0, 10)), std::string::npos) << message;
    }
}

TEST(ServiceConfig, ANumberPastADoubleIsAJsonErrorWithThePlace) {
    try {
        ServiceConfig::parse("{\n  \"ads\": {\"banner_refresh_seconds\": 1e400}}", "services.json");
        FAIL() << "loaded";
    } catch (const ServiceConfigError& e) {
        EXPECT_EQ(std::string(e.what()), "services.json: a number out of range at line 2, column 41");
    }
}

// The temporary directory exists but the file is never created in it, so opening fails. When
// loading from disk, the prefix of the message is the path that was passed in.
TEST(ServiceConfig, AMissingFileIsNamed) {
    test::TempDir dir;
    const auto missing = dir / "services.json";
    try {
        ServiceConfig::load(missing);
        FAIL() << "loaded";
    } catch (const ServiceConfigError& e) {
        EXPECT_EQ(std::string(e.what()), missing.string() + ": cannot open the services settings file");
    }
}

// Covers the ways a secret could turn into text without an explicit reveal: streaming, both JSON
// types and the test framework's printer. Plain and ordered JSON are separate types, so the
// conversion has to work for each.
TEST(Secret, StreamsAndJsonShowTheSettingNameOnly) {
    const Secret key("ads.sdk_key", "abc-123");
    std::ostringstream out;
    out << key;
    EXPECT_EQ(out.str(), "<secret ads.sdk_key>");
    EXPECT_EQ(nlohmann::json(key).dump(), R"("<secret ads.sdk_key>")");
    nlohmann::ordered_json object;
    object["key"] = key;
    EXPECT_EQ(object.dump(), R"({"key":"<secret ads.sdk_key>"})");
    EXPECT_EQ(::testing::PrintToString(key), "<secret ads.sdk_key>") << "test failures must not print it either";
}

// The longer secret must go first: replacing "abc" first would turn "abcdef" into "<secret
// short>def" and leave its tail readable. Matches inside a word count too, as in "xabcx". The
// empty secret must be skipped, since an empty pattern matches at every position.
TEST(Redactor, ReplacesEveryOccurrenceAndTheLongerSecretFirst) {
    const Redactor redactor({Secret("short", "abc"), Secret("long", "abcdef"), Secret("empty", "")});
    EXPECT_EQ(redactor.apply("abcdef abc xabcx"), "<secret long> <secret short> x<secret short>x");
    EXPECT_EQ(redactor.apply("nothing here"), "nothing here");
}

}  // namespace
}  // namespace engine
