/*
 * Runs one whole ad session against the simulated services and then searches what it left behind.
 * Simulated time moves in small steps, and the queue is drained after each, so ad callbacks run on
 * the test's own thread and feed the analytics calls. Captured log lines, the trace stream and the
 * analytics file are then read back, and positive checks confirm that the session really produced
 * the expected events.
 */
#include "engine/services/LocalServices.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "tests/engine/services/TempDir.hpp"

namespace engine {
namespace {

// Drives the local services the way the game's managers do, careless code included, and checks that no
// configured key reaches a log line, the trace or the analytics file, while the ad-unit ids, which are no
// secret, reach the revenue events that attribute by them.
TEST(LocalServices, NoKeyReachesTheLogTheTraceOrTheAnalyticsFile) {
    ServiceConfig config = ServiceConfig::load(std::string(PRECINCT_CONTENT_DIR) + "/config/services.json");
    // A certain fill and no random display failures keep the run predictable, so the ads loaded
    // below can be shown and the later checks do not depend on chance.
    config.localAdNetwork.fillRate = 1.0;
    config.localAdNetwork.displayFailureRate = 0.0;
    const std::vector<Secret> secrets = {config.sdkKey, config.eventAnalyticsKey, config.revenueAnalyticsKey};

    // The capture starts before the services are built, so lines logged during their construction
    // are searched as well.
    LogCapture logs;
    std::ostringstream trace;
    test::TempDir dir;
    MainThreadQueue queue;
    LocalServices local(config, queue, {dir / "analytics.jsonl", &trace, false, "0.1", "run-1"});
    Services services = local.services();
    AdService& ads = services.ads;

    auto purchase = [&](const std::string& unit, const AdInfo& info) {
        services.revenueAnalytics.logEvent(
            "purchase", {AnalyticsParameter::text("adUnitIdentifier", unit), AnalyticsParameter::text("currency", "USD"),
                         AnalyticsParameter::text("networkName", info.networkName),
                         AnalyticsParameter::number("value", info.revenue),
                         AnalyticsParameter::text("location", ads.countryCode())});
    };
    std::vector<Subscription> subs;
    subs.push_back(ads.onRewardedRevenuePaid(purchase));
    subs.push_back(ads.onInterstitialRevenuePaid(purchase));
    subs.push_back(ads.onBannerRevenuePaid(purchase));
    // The raw key is handed over as an ordinary event parameter, so only redaction inside the
    // services can keep it out of the outputs.
    subs.push_back(ads.onRewardedRewardReceived([&](const std::string&, const AdReward&, const AdInfo&) {
        services.analytics.reportEvent("video_ads_watch", OrderedDict{{"placement", "Reward-Spin"}, {"key", config.sdkKey.reveal()}});
    }));

    // Advances first and drains second, so callbacks queued by a step run within it. The sum of
    // 0.1 steps is inexact: for 1.0, ten additions give slightly less than 1.0, so an eleventh
    // step runs. Callers add a margin instead of relying on an exact end time.
    auto frames = [&](double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            local.ads().advance(0.1);
            queue.drain();
        }
    };
    ads.setSdkKey(config.sdkKey);
    ads.setHasUserConsent(true);
    ads.initialize();
    frames(1.0);
    ads.loadRewarded(config.rewardedAdUnitId);
    ads.loadInterstitial(config.interstitialAdUnitId);
    ads.createBanner(config.bannerAdUnitId, config.bannerPosition);
    ads.setBannerExtraParameter(config.bannerAdUnitId, "ad_refresh_seconds",
                                std::to_string(config.bannerRefreshSeconds));
    ads.showBanner(config.bannerAdUnitId);
    ads.showBanner(config.sdkKey.reveal());  // a mix-up: warned about
    // The margin past the load latency lets the loads complete before the first show.
    frames(config.localAdNetwork.loadLatency + 0.2);
    ads.showRewarded(config.rewardedAdUnitId, "Reward-Spin");
    frames(config.localAdNetwork.rewardedSeconds + 0.5);
    ads.showInterstitial(config.interstitialAdUnitId, "imprisoning");
    ads.showRewarded(config.rewardedAdUnitId);  // not loaded again yet: display failed
    frames(config.localAdNetwork.interstitialSeconds + 0.5);
    services.web.open("https://precinct.example/?key=" + config.sdkKey.reveal());
    LifetimeToken owner;
    services.revenueAnalytics.checkDependencies(owner.watch(), [](DependencyStatus) {});
    subs.clear();

    // The file is read while the services are still alive, so events must have reached it without
    // waiting for a destructor.
    std::ifstream in(dir / "analytics.jsonl");
    std::stringstream file;
    file << in.rdbuf();
    for (const Secret& secret : secrets) {
        SCOPED_TRACE(secret.name());
        // A failure prints positions and the line's index, not the line, because the text would
        // carry the key into the test output.
        for (std::size_t i = 0; i < logs.records().size(); ++i) {
            EXPECT_EQ(logs.records()[i].text.find(secret.reveal()), std::string::npos) << "in log line " << i;
        }
        EXPECT_EQ(trace.str().find(secret.reveal()), std::string::npos) << "in the trace";
        EXPECT_EQ(file.str().find(secret.reveal()), std::string::npos) << "in the analytics file";
    }
    EXPECT_EQ(logs.count("showBanner for a banner that was never created"), 1);
    EXPECT_EQ(logs.count("refused an address"), 1);

    std::set<std::string> types, adEvents;
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        const auto json = nlohmann::json::parse(line);
        ASSERT_TRUE(json.contains("type"));
        types.insert(json["type"].get<std::string>());
        if (json["type"] == "ad") adEvents.insert(json["event"].get<std::string>());
    }
    // The record types must match exactly, whereas the ad events below need only be present, so
    // further ad events do not break the test.
    EXPECT_EQ(types, (std::set<std::string>{"ad", "analytics_event", "revenue_event"}));
    for (const char* event : {"load_request", "show", "displayed", "reward", "hidden", "revenue", "display_failed"}) {
        EXPECT_TRUE(adEvents.count(event)) << event;
    }
    // Finding a known ad unit also proves that the file has content; the searches for keys would
    // pass on an empty one.
    EXPECT_NE(file.str().find(R"("adUnitIdentifier":")" + config.rewardedAdUnitId + '"'), std::string::npos);
}

}  // namespace
}  // namespace engine
