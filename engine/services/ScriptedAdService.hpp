// The ad service for tests: it records every call and does nothing on its own; the test decides, step by
// step, how each load and each show turns out, and the events follow through the main-thread queue.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/AdService.hpp"

namespace engine {

class ScriptedAdService final : public AdService {
public:
    // One call into the service, as the test reads it back: op is the function name ("loadRewarded",
    // "showInterstitial", "createBanner", "setHasUserConsent"...), argument its last argument as text
    // (placement, position, "key=value", "true"/"false").
    struct Call {
        std::string op;
        std::string adUnitId;
        std::string argument;
        bool operator==(const Call&) const = default;
    };
    enum class ShowOutcome { Watched, WatchedRewardAfterHidden, ClosedEarly, DisplayFailed };
    struct ShowRequest {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        std::string placement;
        bool displayed = false;
    };
    struct BannerState {
        BannerPosition position = BannerPosition::BottomCenter;
        Color background = Color::clear();
        std::vector<std::pair<std::string, std::string>> extras;  // in the order they were set
        bool shown = false;
    };

    explicit ScriptedAdService(MainThreadQueue& queue);

    const std::vector<Call>& calls() const { return calls_; }
    // How many calls named op were made.
    int count(const std::string& op) const;
    void clearCalls() { calls_.clear(); }

    // --- Steps the test takes; each returns false (and queues nothing) when there is nothing to resolve ---
    // Sends the initialised event with this country code; needs a prior initialize().
    bool completeInitialization(const std::string& countryCode = "US");
    // Resolves the oldest pending load of the format: filled → ready and loaded; otherwise load failed.
    bool resolveLoad(AdFormat format, bool filled, AdErrorCode failure = AdErrorCode::NoFill);
    int pendingLoads(AdFormat format) const;
    // Makes an ad ready without a request or an event, for tests that start from "an ad is loaded".
    void makeReady(AdFormat format, const std::string& adUnitId);

    // The show accepted by the last show call, until it is finished.
    const std::optional<ShowRequest>& pendingShow() const { return show_; }
    bool isFullScreenAdShowing() const override { return show_.has_value(); }
    // Sends displayed for the pending show (once).
    bool display();
    // Ends the pending show. Watched: displayed (if not yet sent), reward received (rewarded only),
    // hidden. WatchedRewardAfterHidden: the same with the reward last. ClosedEarly: displayed (if not yet
    // sent), hidden. DisplayFailed: display failed only.
    bool finishShow(ShowOutcome outcome);

    // Events the network sends on its own, in any state: a stray or repeated reward, a click, a paid
    // impression of any format (MediumRectangle included), a banner load.
    void sendReward(const std::string& adUnitId, AdReward reward = {"reward", 1}, AdInfo info = {});
    void sendClick(AdFormat format, const std::string& adUnitId);
    void payRevenue(AdFormat format, AdInfo info);
    bool resolveBannerLoad(const std::string& adUnitId, bool filled);
    std::optional<BannerState> banner(const std::string& adUnitId) const;
    const Secret& sdkKey() const { return sdkKey_; }

    void setSdkKey(const Secret& key) override;
    void initialize() override;
    bool isInitialized() const override { return initialized_; }
    std::string countryCode() const override { return countryCode_; }
    void setHasUserConsent(bool consent) override;
    bool hasUserConsent() const override { return consent_; }
    void setIsAgeRestrictedUser(bool restricted) override;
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
    struct Key {
        AdFormat format;
        std::string adUnitId;
        bool operator==(const Key&) const = default;
    };

    void record(std::string op, std::string adUnitId = {}, std::string argument = {});
    AdInfo info(const ShowRequest& request) const;

    std::vector<Call> calls_;
    Secret sdkKey_;
    bool initializeCalled_ = false;
    bool initialized_ = false;
    std::string countryCode_;
    bool consent_ = false;
    bool ageRestricted_ = false;
    std::deque<Key> pending_;   // load requests in request order
    std::vector<Key> ready_;
    std::optional<ShowRequest> show_;
    std::vector<std::pair<std::string, BannerState>> banners_;
};

}  // namespace engine
