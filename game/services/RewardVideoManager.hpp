// The one rewarded-video service of the run: keeps a video loaded, shows one when a gameplay component
// asks under its placement, runs that component's reward when the video was watched, and reports each
// step to analytics.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/OrderedDict.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/services/AdTypes.hpp"
#include "engine/services/LifetimeToken.hpp"
#include "engine/services/Subscription.hpp"

namespace game {

class RewardVideoManager : public engine::Component {
public:
    // The first manager created; it survives scene loads and later copies destroy themselves.
    inline static RewardVideoManager* Instance = nullptr;

    // How long after a video's hidden event its reward is still accepted: networks do not promise that
    // the reward comes first. Real seconds; shorter than any video, so that the next video's reward
    // cannot be taken for a late one.
    static constexpr double kLateRewardSeconds = 3.0;

    // Parameters of every rewarded-video report. Callers overwrite "placement" before asking; one that
    // does not reports under the previous request's placement.
    engine::OrderedDict reward1{{"ad_type", "rewarded"}, {"placement", "rewarded"}, {"result", "success"}, {"connection", "true"}};
    int retryAttempt = 0;    // consecutive failed loads
    bool showing = false;    // one of our videos is on screen
    int pendingRewards = 0;  // shown videos whose reward may still come

    // Shows a video if one is ready; its reward callback onReward then belongs to that show and runs
    // later, at most once, when the service reports that video's reward, and only while owner is alive
    // (ownerLifetime is a token that owner holds as a member). Otherwise onReward is dropped without a
    // word. In both cases a new load is requested and the interstitial cooldown restarts. While any
    // full-screen ad is on screen the offer is refused outright: nothing is shown, reported or restarted.
    void ShowRewardAd(const engine::Component& owner, const engine::LifetimeToken& ownerLifetime,
                      std::function<void()> onReward);

    // Requests the first load, then subscribes to the rewarded events.
    void InitializeRewardedAds();
    // Asks the service for a video of the configured unit; also the delayed call "LoadRewardedAd".
    void LoadRewardedAd();

    void awake() override;
    void start() override;
    // Lets the late-reward window of a closed video run out, so the state reads true.
    void update() override;
    void onDestroy() override;

    static void describe(engine::TypeBuilder<RewardVideoManager>& t);

private:
    // One video the service accepted to show. The network sends each show's events in order, and shows
    // follow one another, so an event belongs to the oldest show still waiting for that kind of event.
    struct Show {
        const engine::Component* owner = nullptr;
        engine::LifetimeToken::Watch alive;
        std::function<void()> reward;
        std::string placement;  // as reported when it was offered
        bool rewarded = false;
        bool hidden = false;
        double hiddenAt = 0.0;  // real seconds
    };

    void OnRewardedAdLoadedEvent();
    void OnRewardedAdLoadFailedEvent(const engine::AdError& error);
    void OnRewardedAdFailedToDisplayEvent(const engine::AdError& error);
    void OnRewardedAdReceivedRewardEvent();
    void OnRewardedAdDismissedEvent();
    void report(const char* event, const char* result, const std::string* placement = nullptr);
    // Forgets shows that are hidden and whose late reward can no longer come, and refreshes the state.
    void settle();
    // The oldest show that has not left the screen, or end.
    std::deque<Show>::iterator onScreen();

    std::string adUnitId_;  // from the services' settings
    bool configured_ = false;
    std::deque<Show> shows_;  // oldest first
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
