// Test helper: subscribes to every event of an ad service and records each one as "format.event".
#pragma once

#include <string>
#include <vector>

#include "engine/services/AdService.hpp"

namespace engine::test {

// Turns the callbacks of one AdService into plain vectors that a test can compare once the events
// have been delivered. The constructor subscribes, and each handler appends its event's name
// through note and then stores the payload it was given. So events holds the order across all
// kinds, while infos, errors, rewards and starts hold only their own kind and need not line up
// with it by index. The handlers capture this, so the log must stay at one address while it is
// subscribed.
struct AdEventLog {
    std::vector<std::string> events;
    std::vector<AdInfo> infos;           // the AdInfo of each event that has one, in order
    std::vector<AdError> errors;         // of load failed and display failed
    std::vector<AdReward> rewards;
    std::vector<SdkConfiguration> starts;
    // Declared after the vectors that the handlers write to, so it is destroyed before them.
    std::vector<Subscription> subscriptions;
    // Set by tests around their calls into the service: an event delivered while it is set was
    // delivered inside the call that caused it.
    bool insideCall = false;
    // clear leaves this count alone, so a delivery inside a call early in a test still shows at
    // its end.
    int reentrantDeliveries = 0;

    explicit AdEventLog(AdService& ads) {
        subscriptions.push_back(ads.onInitialized([this](const SdkConfiguration& c) {
            note("initialized");
            starts.push_back(c);
        }));
        subscribeFullScreen(ads, "interstitial", &AdService::onInterstitialLoaded, &AdService::onInterstitialLoadFailed,
                            &AdService::onInterstitialDisplayed, &AdService::onInterstitialDisplayFailed,
                            &AdService::onInterstitialClicked, &AdService::onInterstitialHidden,
                            &AdService::onInterstitialRevenuePaid);
        subscribeFullScreen(ads, "rewarded", &AdService::onRewardedLoaded, &AdService::onRewardedLoadFailed,
                            &AdService::onRewardedDisplayed, &AdService::onRewardedDisplayFailed,
                            &AdService::onRewardedClicked, &AdService::onRewardedHidden, &AdService::onRewardedRevenuePaid);
        // Interstitials have no reward event, so this one is subscribed outside
        // subscribeFullScreen. It adds to both rewards and infos.
        subscriptions.push_back(ads.onRewardedRewardReceived([this](const std::string&, const AdReward& r, const AdInfo& i) {
            note("rewarded.reward");
            rewards.push_back(r);
            infos.push_back(i);
        }));
        subscriptions.push_back(ads.onBannerLoaded(info("banner.loaded")));
        subscriptions.push_back(ads.onBannerLoadFailed(error("banner.load_failed")));
        subscriptions.push_back(ads.onBannerClicked(info("banner.clicked")));
        subscriptions.push_back(ads.onBannerRevenuePaid(info("banner.revenue")));
        subscriptions.push_back(ads.onBannerExpanded(info("banner.expanded")));
        subscriptions.push_back(ads.onBannerCollapsed(info("banner.collapsed")));
        subscriptions.push_back(ads.onMediumRectangleRevenuePaid(info("medium_rectangle.revenue")));
    }

    // Lets a test look at one step at a time. The subscriptions stay, and so does starts, so the
    // configuration can still be read afterwards.
    void clear() {
        events.clear();
        infos.clear();
        errors.clear();
        rewards.clear();
    }

private:
    using Sub = Subscription (AdService::*)(AdService::AdCallback);
    using ErrSub = Subscription (AdService::*)(AdService::AdErrorCallback);
    using FailSub = Subscription (AdService::*)(AdService::DisplayFailedCallback);

    void note(const std::string& name) {
        events.push_back(name);
        if (insideCall) ++reentrantDeliveries;
    }
    // The handler runs long after this call has returned, so it keeps its own copy of the name.
    AdService::AdCallback info(std::string name) {
        return [this, name](const std::string&, const AdInfo& i) {
            note(name);
            infos.push_back(i);
        };
    }
    AdService::AdErrorCallback error(std::string name) {
        return [this, name](const std::string&, const AdError& e) {
            note(name);
            errors.push_back(e);
        };
    }
    // Five of the member pointers have the same type, so swapping two of them still compiles and
    // files events under the wrong name. Arguments must follow this order exactly.
    void subscribeFullScreen(AdService& ads, const std::string& f, Sub loaded, ErrSub loadFailed, Sub displayed,
                             FailSub displayFailed, Sub clicked, Sub hidden, Sub revenue) {
        subscriptions.push_back((ads.*loaded)(info(f + ".loaded")));
        subscriptions.push_back((ads.*loadFailed)(error(f + ".load_failed")));
        subscriptions.push_back((ads.*displayed)(info(f + ".displayed")));
        subscriptions.push_back((ads.*displayFailed)([this, f](const std::string&, const AdError& e, const AdInfo& i) {
            note(f + ".display_failed");
            errors.push_back(e);
            infos.push_back(i);
        }));
        subscriptions.push_back((ads.*clicked)(info(f + ".clicked")));
        subscriptions.push_back((ads.*hidden)(info(f + ".hidden")));
        subscriptions.push_back((ads.*revenue)(info(f + ".revenue")));
    }
};

}  // namespace engine::test
