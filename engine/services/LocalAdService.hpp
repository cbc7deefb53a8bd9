// The simulated ad network the game runs on at home: seeded loads that fill or fail after a latency,
// full-screen ads that run for their length on the engine clock, a viewer who watches or closes early,
// and banners that refresh; the desktop draws its state and the headless runner traces it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/services/AdService.hpp"
#include "engine/services/AdTraceEntry.hpp"
#include "engine/services/LocalAdSettings.hpp"

namespace engine {

class LocalAdService final : public AdService {
public:
    // The full-screen ad on screen, for the desktop's overlay (countdown and close button).
    struct ShowingAd {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        std::string placement;
        double duration = 0.0;     // seconds
        double secondsLeft = 0.0;  // until it counts as watched
        bool rewarded() const { return format == AdFormat::Rewarded; }
    };
    struct BannerState {
        std::string adUnitId;
        BannerPosition position = BannerPosition::BottomCenter;
        Color background = Color::clear();
        bool shown = false;
        bool loaded = false;  // has an ad to draw
    };
    // Outcomes a developer forces at run time, over the settings, until switched off again.
    struct Forced {
        bool noFill = false;             // every load (banners too) fails with no fill; a loaded ad stays
        bool displayFailure = false;     // every show of a loaded ad fails to display
        bool closeEarly = false;         // the viewer closes every full-screen ad before its end
        bool rewardAfterHidden = false;  // a watched video's reward comes after its hidden event
        double slowStartSeconds = 0.0;   // start-up takes at least this long after initialize()
        bool operator==(const Forced&) const = default;
    };
    using TraceObserver = std::function<void(const AdTraceEntry&)>;
    // Told true when a full-screen ad goes on screen and false when it leaves, synchronously.
    using FullScreenObserver = std::function<void(bool showing)>;

    LocalAdService(MainThreadQueue& queue, LocalAdSettings settings);

    // Moves the network on by seconds of engine time: completes the start-up and due loads, refreshes
    // shown banners, runs the showing ad down, and lets the viewer policy close it or watch it out.
    // The events this causes are queued, as always.
    void advance(double seconds);

    const std::optional<ShowingAd>& showingAd() const { return showing_; }
    bool isFullScreenAdShowing() const override { return showing_.has_value(); }
    // The player pressed the close button: hidden follows, and no reward. False if nothing is showing.
    bool closeShowingAd();
    // The player tapped the showing ad: clicked follows. False if nothing is showing.
    bool clickShowingAd();
    // The player tapped a shown banner: clicked, expanded, collapsed follow. False if it is not shown.
    bool clickBanner(const std::string& adUnitId);
    // Created banners in creation order.
    std::vector<BannerState> banners() const;

    // One observer sees every trace entry, synchronously and in order; it must not call back into the
    // service. An empty function removes it.
    void setTraceObserver(TraceObserver observer) { trace_ = std::move(observer); }
    // One observer (the ad clock, which pauses the game); an empty function removes it.
    void setFullScreenObserver(FullScreenObserver observer) { fullScreen_ = std::move(observer); }
    // The desktop may switch the simulated viewer off (WatchToEnd) to let the player decide.
    void setViewerPolicy(ViewerPolicy policy) { settings_.viewer = policy; }
    // Takes effect at once: on loads still under way, on the next show, and on a start-up under way
    // (which then lasts at least slowStartSeconds from now).
    void setForced(const Forced& forced);
    const Forced& forced() const { return forced_; }
    const LocalAdSettings& settings() const { return settings_; }
    double time() const { return time_; }

    void setSdkKey(const Secret& key) override;
    void initialize() override;
    bool isInitialized() const override { return sdkReady_; }
    std::string countryCode() const override;
    void setHasUserConsent(bool consent) override { consent_ = consent; }
    bool hasUserConsent() const override { return consent_; }
    void setIsAgeRestrictedUser(bool restricted) override { ageRestricted_ = restricted; }
    bool isAgeRestrictedUser() const override { return ageRestricted_; }

    void createBanner(const std::string& adUnitId, BannerPosition position) override;
    void setBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) override;
    void setBannerBackgroundColor(const std::string& adUnitId, Color colour) override;
    void showBanner(const std::string& adUnitId) override;
    void hideBanner(const std::string& adUnitId) override;
    void destroyBanner(const std::string& adUnitId) override;

protected:
    void doLoad(AdFormat format, const std::string& adUnitId) override;
    bool doIsReady(AdFormat format, const std::string& adUnitId) const override;
    void doShow(AdFormat format, const std::string& adUnitId, const std::string& placement) override;

private:
    enum class UnitState { Idle, Loading, Ready };
    struct Unit {
        AdFormat format;
        std::string adUnitId;
        UnitState state = UnitState::Idle;
        double loadLeft = 0.0;  // seconds, while Loading
        bool fills = false;     // drawn at the request
    };
    struct Banner {
        BannerState state;
        std::map<std::string, std::string> extras;
        bool loading = false;
        double loadLeft = 0.0;
        bool fills = false;
        bool impressionPaid = false;  // the current ad has been seen and paid for
        double refreshSeconds = 0.0;  // 0: no refresh
        double refreshLeft = 0.0;
    };

    void finishShowing(bool watched);
    void advanceBanner(Banner& banner, double seconds);
    void startBannerLoad(Banner& banner);
    void payBannerImpression(Banner& banner);

    Unit* findUnit(AdFormat format, const std::string& adUnitId);
    const Unit* findUnit(AdFormat format, const std::string& adUnitId) const;
    Banner* findUnitBanner(const std::string& adUnitId);
    // Logs a warning naming the operation when there is no such banner.
    Banner* findBanner(const std::string& adUnitId, const char* operation);
    AdInfo info(const std::string& adUnitId, const std::string& placement, double revenue = 0.0) const;
    double revenueOf(AdFormat format) const;
    // A uniform draw in [0, 1) that is the same on every standard library (unlike the distributions).
    double draw();
    void trace(const char* event, std::optional<AdFormat> format, const std::string& placement = {}, const char* detail = "",
               std::optional<AdErrorCode> error = {}, std::optional<double> revenue = {}) const;

    LocalAdSettings settings_;
    Forced forced_;
    std::mt19937_64 random_;
    double time_ = 0.0;
    Secret sdkKey_;
    bool initializing_ = false;
    double initLeft_ = 0.0;
    bool sdkReady_ = false;
    bool consent_ = false;
    bool ageRestricted_ = false;
    std::vector<Unit> units_;     // in first-request order, so that advance() resolves them in a fixed order
    std::vector<Banner> banners_;
    std::optional<ShowingAd> showing_;
    double shownFor_ = 0.0;       // seconds the showing ad has been on screen
    TraceObserver trace_;
    FullScreenObserver fullScreen_;
};

}  // namespace engine
