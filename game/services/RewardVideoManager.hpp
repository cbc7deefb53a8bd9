// The one rewarded-video service of the run: keeps a video loaded, shows one when a gameplay component
// asks under its placement, runs that component's reward when the video was watched, and reports each
// step to analytics.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/OrderedDict.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/services/AdTypes.hpp"
#include "engine/services/LifetimeToken.hpp"
#include "engine/services/Secret.hpp"
#include "engine/services/Subscription.hpp"

namespace game {

class RewardVideoManager : public engine::Component {
public:
    // The first manager created; it survives scene loads and later copies destroy themselves.
    inline static RewardVideoManager* Instance = nullptr;

    // Parameters of every rewarded-video report. Callers overwrite "placement" before asking; one that
    // does not reports under the previous request's placement.
    engine::OrderedDict reward1{{"ad_type", "rewarded"}, {"placement", "rewarded"}, {"result", "success"}, {"connection", "true"}};
    int retryAttempt = 0;  // consecutive failed loads

    // Shows a video if one is ready and makes onReward the pending reward; otherwise drops it without a
    // word. onReward runs later, at most once, when the service reports the reward earned, and only while
    // owner is alive: it is dropped if owner is destroyed first (ownerLifetime is a token that owner
    // holds as a member). In every case a new load is requested and the interstitial cooldown restarts.
    void ShowRewardAd(const engine::Component& owner, const engine::LifetimeToken& ownerLifetime,
                      std::function<void()> onReward);

    // Requests the first load, then subscribes to the rewarded events.
    void InitializeRewardedAds();
    // Asks the service for a video of the configured unit; also the delayed call "LoadRewardedAd".
    void LoadRewardedAd();

    void awake() override;
    void start() override;
    void onDestroy() override;

    static void describe(engine::TypeBuilder<RewardVideoManager>& t);

private:
    struct PendingReward {
        const engine::Component* owner = nullptr;
        engine::LifetimeToken::Watch alive;
        std::function<void()> run;
        explicit operator bool() const { return static_cast<bool>(run); }
    };

    void OnRewardedAdLoadedEvent();
    void OnRewardedAdLoadFailedEvent(const engine::AdError& error);
    void OnRewardedAdFailedToDisplayEvent(const engine::AdError& error);
    void OnRewardedAdReceivedRewardEvent();
    void OnRewardedAdDismissedEvent();
    void report(const char* event, const char* result);

    engine::Secret adUnitId_;  // from the services' settings
    bool configured_ = false;
    PendingReward onRewardEvent_;
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
