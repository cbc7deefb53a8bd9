/*
 * Holds the event side of the ad service, while requesting and showing ads is left to derived
 * services. Events are grouped in one set per ad format, all built on the same main-thread queue.
 * The game subscribes through the public on... methods, each of which hands its callback to one
 * event. A derived service reaches those same events by format through fullScreenEvents() and
 * revenueEvent(), so one implementation can serve several formats.
 */
#include "engine/services/AdService.hpp"

#include <cassert>

namespace engine {

AdService::FullScreenEvents::FullScreenEvents(MainThreadQueue& queue)
    : loaded(queue), loadFailed(queue), displayed(queue), displayFailed(queue), clicked(queue), hidden(queue),
      revenuePaid(queue) {}

// A rewarded unit has the whole full-screen set plus the reward, which is why it can be returned
// as a FullScreenEvents reference.
AdService::RewardedEvents::RewardedEvents(MainThreadQueue& queue) : FullScreenEvents(queue), rewardReceived(queue) {}

// Banners have a set of their own: there is no displayed or hidden event, but there are expanded
// and collapsed.
AdService::BannerEvents::BannerEvents(MainThreadQueue& queue)
    : loaded(queue), loadFailed(queue), clicked(queue), revenuePaid(queue), expanded(queue), collapsed(queue) {}

AdService::AdService(MainThreadQueue& queue)
    : initializedEvent_(queue), interstitialEvents_(queue), rewardedEvents_(queue), bannerEvents_(queue), mediumRectangleRevenueEvent_(queue) {}

// The only virtual function here that is not pure, so defining it out of line gives the class's
// virtual table a single home on ABIs that place it by key function.
AdService::~AdService() = default;

// Picks the set by format for code shared between the two full-screen kinds. The reward event is
// not reachable through the returned base type, so reward delivery has to use rewardedEvents_
// directly.
AdService::FullScreenEvents& AdService::fullScreenEvents(AdFormat format) {
    // The assert is the only check on the format and vanishes under NDEBUG, where any format but
    // Rewarded gets the interstitial set.
    assert(format == AdFormat::Interstitial || format == AdFormat::Rewarded);
    if (format == AdFormat::Rewarded) return rewardedEvents_;
    return interstitialEvents_;
}

Event<std::string, AdInfo>& AdService::revenueEvent(AdFormat format) {
    // There is no default case, so compilers that warn about unhandled enumerators can point out a
    // newly added format.
    switch (format) {
        case AdFormat::Interstitial: return interstitialEvents_.revenuePaid;
        case AdFormat::Rewarded: return rewardedEvents_.revenuePaid;
        case AdFormat::Banner: return bannerEvents_.revenuePaid;
        // Leaves the switch for the final return, which also gives the function a result on every
        // path.
        case AdFormat::MediumRectangle: break;
    }
    return mediumRectangleRevenueEvent_;
}

// The caller must keep the returned handle: dropping it at once removes the callback again. The
// same holds for all the subscriptions below.
Subscription AdService::onInitialized(InitializedCallback callback) { return initializedEvent_.subscribe(std::move(callback)); }

Subscription AdService::onInterstitialLoaded(AdCallback callback) { return interstitialEvents_.loaded.subscribe(std::move(callback)); }
Subscription AdService::onInterstitialLoadFailed(AdErrorCallback callback) {
    return interstitialEvents_.loadFailed.subscribe(std::move(callback));
}
Subscription AdService::onInterstitialDisplayed(AdCallback callback) {
    return interstitialEvents_.displayed.subscribe(std::move(callback));
}
Subscription AdService::onInterstitialDisplayFailed(DisplayFailedCallback callback) {
    return interstitialEvents_.displayFailed.subscribe(std::move(callback));
}
Subscription AdService::onInterstitialClicked(AdCallback callback) { return interstitialEvents_.clicked.subscribe(std::move(callback)); }
Subscription AdService::onInterstitialHidden(AdCallback callback) { return interstitialEvents_.hidden.subscribe(std::move(callback)); }
// Subscribes to the very event that revenueEvent(AdFormat::Interstitial) returns, so listeners
// hear payments raised through either route.
Subscription AdService::onInterstitialRevenuePaid(AdCallback callback) {
    return interstitialEvents_.revenuePaid.subscribe(std::move(callback));
}

Subscription AdService::onRewardedLoaded(AdCallback callback) { return rewardedEvents_.loaded.subscribe(std::move(callback)); }
Subscription AdService::onRewardedLoadFailed(AdErrorCallback callback) { return rewardedEvents_.loadFailed.subscribe(std::move(callback)); }
Subscription AdService::onRewardedDisplayed(AdCallback callback) { return rewardedEvents_.displayed.subscribe(std::move(callback)); }
Subscription AdService::onRewardedDisplayFailed(DisplayFailedCallback callback) {
    return rewardedEvents_.displayFailed.subscribe(std::move(callback));
}
Subscription AdService::onRewardedClicked(AdCallback callback) { return rewardedEvents_.clicked.subscribe(std::move(callback)); }
Subscription AdService::onRewardedHidden(AdCallback callback) { return rewardedEvents_.hidden.subscribe(std::move(callback)); }
Subscription AdService::onRewardedRevenuePaid(AdCallback callback) { return rewardedEvents_.revenuePaid.subscribe(std::move(callback)); }
// The one rewarded subscription without an interstitial twin. Its callback takes the reward
// between the unit id and the ad info.
Subscription AdService::onRewardedRewardReceived(RewardCallback callback) {
    return rewardedEvents_.rewardReceived.subscribe(std::move(callback));
}

Subscription AdService::onBannerLoaded(AdCallback callback) { return bannerEvents_.loaded.subscribe(std::move(callback)); }
Subscription AdService::onBannerLoadFailed(AdErrorCallback callback) { return bannerEvents_.loadFailed.subscribe(std::move(callback)); }
Subscription AdService::onBannerClicked(AdCallback callback) { return bannerEvents_.clicked.subscribe(std::move(callback)); }
Subscription AdService::onBannerRevenuePaid(AdCallback callback) { return bannerEvents_.revenuePaid.subscribe(std::move(callback)); }
Subscription AdService::onBannerExpanded(AdCallback callback) { return bannerEvents_.expanded.subscribe(std::move(callback)); }
Subscription AdService::onBannerCollapsed(AdCallback callback) { return bannerEvents_.collapsed.subscribe(std::move(callback)); }

// Medium rectangles report revenue and nothing else here, so they have a lone event instead of a
// set.
Subscription AdService::onMediumRectangleRevenuePaid(AdCallback callback) {
    return mediumRectangleRevenueEvent_.subscribe(std::move(callback));
}

}  // namespace engine
