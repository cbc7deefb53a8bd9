// The ad network as the game sees it: start-up and consent, interstitial and rewarded units, the banner,
// and the events the game's ad managers subscribe to.
#pragma once

#include <functional>
#include <string>

#include "engine/core/MainThreadQueue.hpp"
#include "engine/services/AdTypes.hpp"
#include "engine/services/Event.hpp"
#include "engine/services/Secret.hpp"
#include "engine/services/Subscription.hpp"

namespace engine {

class AdService {
public:
    using InitializedCallback = std::function<void(const SdkConfiguration&)>;
    using AdCallback = std::function<void(const std::string& adUnitId, const AdInfo& info)>;
    using AdErrorCallback = std::function<void(const std::string& adUnitId, const AdError& error)>;
    using DisplayFailedCallback =
        std::function<void(const std::string& adUnitId, const AdError& error, const AdInfo& info)>;
    using RewardCallback = std::function<void(const std::string& adUnitId, const AdReward& reward, const AdInfo& info)>;

    // Every event is delivered through queue, on the main thread, when the engine drains it between frames.
    explicit AdService(MainThreadQueue& queue);
    virtual ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // --- Start-up and privacy ---
    // Must come before initialize(); the key is kept, never logged.
    virtual void setSdkKey(const Secret& key) = 0;
    // Starts the service; the initialised event follows (with the player's country code).
    virtual void initialize() = 0;
    virtual bool isInitialized() const = 0;
    // The country code of the initialised event; empty before it.
    virtual std::string countryCode() const = 0;
    // Both flags may be set before or after initialize().
    virtual void setHasUserConsent(bool consent) = 0;
    virtual bool hasUserConsent() const = 0;
    virtual void setIsAgeRestrictedUser(bool restricted) = 0;
    virtual bool isAgeRestrictedUser() const = 0;

    // --- Interstitial and rewarded units ---
    // Requests an ad; loaded or load failed follows. A request while one is loading or ready does nothing.
    void loadInterstitial(const std::string& adUnitId) { doLoad(AdFormat::Interstitial, adUnitId); }
    bool isInterstitialReady(const std::string& adUnitId) const { return doIsReady(AdFormat::Interstitial, adUnitId); }
    // Shows the loaded ad: displayed ... hidden, or display failed if none is ready. placement is handed
    // back in the events' AdInfo.
    void showInterstitial(const std::string& adUnitId, const std::string& placement = {}) {
        doShow(AdFormat::Interstitial, adUnitId, placement);
    }
    void loadRewarded(const std::string& adUnitId) { doLoad(AdFormat::Rewarded, adUnitId); }
    bool isRewardedReady(const std::string& adUnitId) const { return doIsReady(AdFormat::Rewarded, adUnitId); }
    // As showInterstitial; reward received comes only when the video was watched, usually before hidden
    // but possibly after it, as real networks do.
    void showRewarded(const std::string& adUnitId, const std::string& placement = {}) {
        doShow(AdFormat::Rewarded, adUnitId, placement);
    }
    // True from an accepted show until the ad has left the screen (its hidden event may still be queued).
    // A show meanwhile fails to display with AlreadyShowing.
    virtual bool isFullScreenAdShowing() const = 0;

    // --- Banner ---
    // Creates a hidden banner at position and starts loading it; it reloads on its refresh interval.
    virtual void createBanner(const std::string& adUnitId, BannerPosition position) = 0;
    // "ad_refresh_seconds" sets the refresh interval in seconds; other keys are kept and ignored.
    virtual void setBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void setBannerBackgroundColor(const std::string& adUnitId, Color colour) = 0;
    virtual void showBanner(const std::string& adUnitId) = 0;
    virtual void hideBanner(const std::string& adUnitId) = 0;
    virtual void destroyBanner(const std::string& adUnitId) = 0;

    // --- Events: each returns a handle that removes the callback when reset or destroyed ---
    [[nodiscard]] Subscription onInitialized(InitializedCallback callback);

    [[nodiscard]] Subscription onInterstitialLoaded(AdCallback callback);
    [[nodiscard]] Subscription onInterstitialLoadFailed(AdErrorCallback callback);
    [[nodiscard]] Subscription onInterstitialDisplayed(AdCallback callback);
    [[nodiscard]] Subscription onInterstitialDisplayFailed(DisplayFailedCallback callback);
    [[nodiscard]] Subscription onInterstitialClicked(AdCallback callback);
    [[nodiscard]] Subscription onInterstitialHidden(AdCallback callback);
    [[nodiscard]] Subscription onInterstitialRevenuePaid(AdCallback callback);

    [[nodiscard]] Subscription onRewardedLoaded(AdCallback callback);
    [[nodiscard]] Subscription onRewardedLoadFailed(AdErrorCallback callback);
    [[nodiscard]] Subscription onRewardedDisplayed(AdCallback callback);
    [[nodiscard]] Subscription onRewardedDisplayFailed(DisplayFailedCallback callback);
    [[nodiscard]] Subscription onRewardedClicked(AdCallback callback);
    [[nodiscard]] Subscription onRewardedHidden(AdCallback callback);
    [[nodiscard]] Subscription onRewardedRevenuePaid(AdCallback callback);
    [[nodiscard]] Subscription onRewardedRewardReceived(RewardCallback callback);

    [[nodiscard]] Subscription onBannerLoaded(AdCallback callback);
    [[nodiscard]] Subscription onBannerLoadFailed(AdErrorCallback callback);
    [[nodiscard]] Subscription onBannerClicked(AdCallback callback);
    [[nodiscard]] Subscription onBannerRevenuePaid(AdCallback callback);
    [[nodiscard]] Subscription onBannerExpanded(AdCallback callback);
    [[nodiscard]] Subscription onBannerCollapsed(AdCallback callback);

    [[nodiscard]] Subscription onMediumRectangleRevenuePaid(AdCallback callback);

protected:
    // The full-screen units differ only by format, so services implement them once, by format
    // (Interstitial or Rewarded).
    virtual void doLoad(AdFormat format, const std::string& adUnitId) = 0;
    virtual bool doIsReady(AdFormat format, const std::string& adUnitId) const = 0;
    virtual void doShow(AdFormat format, const std::string& adUnitId, const std::string& placement) = 0;

    struct FullScreenEvents {
        explicit FullScreenEvents(MainThreadQueue& queue);
        Event<std::string, AdInfo> loaded;
        Event<std::string, AdError> loadFailed;
        Event<std::string, AdInfo> displayed;
        Event<std::string, AdError, AdInfo> displayFailed;
        Event<std::string, AdInfo> clicked;
        Event<std::string, AdInfo> hidden;
        Event<std::string, AdInfo> revenuePaid;
    };
    struct RewardedEvents : FullScreenEvents {
        explicit RewardedEvents(MainThreadQueue& queue);
        Event<std::string, AdReward, AdInfo> rewardReceived;
    };
    struct BannerEvents {
        explicit BannerEvents(MainThreadQueue& queue);
        Event<std::string, AdInfo> loaded;
        Event<std::string, AdError> loadFailed;
        Event<std::string, AdInfo> clicked;
        Event<std::string, AdInfo> revenuePaid;
        Event<std::string, AdInfo> expanded;
        Event<std::string, AdInfo> collapsed;
    };

    // The events of a full-screen format (Interstitial or Rewarded).
    FullScreenEvents& fullScreenEvents(AdFormat format);
    // The revenue event of any format.
    Event<std::string, AdInfo>& revenueEvent(AdFormat format);

    Event<SdkConfiguration> initializedEvent_;
    FullScreenEvents interstitialEvents_;
    RewardedEvents rewardedEvents_;
    BannerEvents bannerEvents_;
    Event<std::string, AdInfo> mediumRectangleRevenueEvent_;
};

}  // namespace engine
