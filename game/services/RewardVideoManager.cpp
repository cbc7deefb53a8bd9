/*
 * Plays rewarded videos through the ad service and pays each one's reward callback at most once. A
 * request that gets a video adds an entry to shows_; the display-failed, reward and hidden
 * handlers then pick their entry by its place in the queue and its flags, as they use no
 * identifier from the event. After changing the queue they call settle(), which drops finished
 * entries and recomputes showing and pendingRewards. awake() has to find the configuration before
 * start() requests the first load, because loading and showing are skipped without it.
 */
#include "game/services/RewardVideoManager.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/AdService.hpp"
#include "engine/services/ServiceConfig.hpp"
#include "game/services/InterstitialManager.hpp"
#include "game/services/ServiceLookup.hpp"

namespace game {

void RewardVideoManager::awake() {
    if (Instance && Instance != this) {
        // A later copy returns before configured_ is set, so it could neither load nor show a
        // video even if its other methods were called.
        scene().destroy(object());
        return;
    }
    Instance = this;
    engine().scenes().keepOnLoad(object());
    if (auto* config = findService<engine::ServiceConfig>(*this, "service configuration")) {
        adUnitId_ = config->rewardedAdUnitId;
        configured_ = true;
    }
}

void RewardVideoManager::start() { InitializeRewardedAds(); }

void RewardVideoManager::update() {
    // With an empty queue nothing can expire, and the settle() that emptied it has already left
    // showing false and pendingRewards 0.
    if (!shows_.empty()) settle();
}

void RewardVideoManager::onDestroy() {
    subscriptions_.clear();
    shows_.clear();
    if (Instance == this) Instance = nullptr;
}

void RewardVideoManager::InitializeRewardedAds() {
    auto* ads = findService<engine::AdService>(*this, "ad service");
    if (!ads || !configured_) return;
    LoadRewardedAd();
    // Emptied first, so that running this operation again leaves one set of handlers in the list,
    // not two.
    subscriptions_.clear();
    subscriptions_.push_back(ads->onRewardedLoaded([this](const std::string&, const engine::AdInfo&) { OnRewardedAdLoadedEvent(); }));
    subscriptions_.push_back(ads->onRewardedLoadFailed(
        [this](const std::string&, const engine::AdError& error) { OnRewardedAdLoadFailedEvent(error); }));
    subscriptions_.push_back(ads->onRewardedDisplayed([](const std::string&, const engine::AdInfo&) {}));
    subscriptions_.push_back(ads->onRewardedClicked([](const std::string&, const engine::AdInfo&) {}));
    subscriptions_.push_back(ads->onRewardedRevenuePaid([](const std::string&, const engine::AdInfo&) {}));
    subscriptions_.push_back(ads->onRewardedDisplayFailed(
        [this](const std::string&, const engine::AdError& error, const engine::AdInfo&) { OnRewardedAdFailedToDisplayEvent(error); }));
    subscriptions_.push_back(ads->onRewardedRewardReceived(
        [this](const std::string&, const engine::AdReward&, const engine::AdInfo&) { OnRewardedAdReceivedRewardEvent(); }));
    subscriptions_.push_back(ads->onRewardedHidden([this](const std::string&, const engine::AdInfo&) { OnRewardedAdDismissedEvent(); }));
}

void RewardVideoManager::LoadRewardedAd() {
    auto* ads = findService<engine::AdService>(*this, "ad service");
    if (!ads || !configured_) return;
    ads->loadRewarded(adUnitId_);
}

void RewardVideoManager::ShowRewardAd(const engine::Component& owner, const engine::LifetimeToken& ownerLifetime,
                                      std::function<void()> onReward) {
    auto* ads = findService<engine::AdService>(*this, "ad service");
    if (ads && ads->isFullScreenAdShowing()) {
        // The service would refuse it anyway; asking would only cost the showing video its reward
        // bookkeeping and report a video that never starts.
        engine::log::warning("[RewardVideoManager] ShowRewardAd while a full-screen ad is on screen; refused");
        return;
    }
    settle();
    if (ads && configured_ && ads->isRewardedReady(adUnitId_)) {
        ads->showRewarded(adUnitId_);
        // The placement is copied now because a later caller may overwrite it in reward1. The
        // owner pointer is stored with a watch on its lifetime, which must be tested before the
        // pointer is used.
        shows_.push_back(Show{&owner, ownerLifetime.watch(), std::move(onReward), textOf(reward1.find("placement"))});
        settle();
        report("video_ads_available", "success");
        report("video_ads_started", "start");
    }
    LoadRewardedAd();
    // So that an interstitial never follows a video offer within the cooldown, watched or not.
    if (InterstitialManager::Instance) InterstitialManager::Instance->m_LastTimeUsed = time().time();
}

// Without a placement the event carries the one now in reward1; with one, only a copy is changed,
// so a newer offer's placement stays intact. The result is written to reward1 itself.
void RewardVideoManager::report(const char* event, const char* result, const std::string* placement) {
    reward1.set("result", result);
    reward1.set("connection", "true");
    if (!placement) {
        reportAnalytics(*this, event, reward1);
        return;
    }
    // The reward callback may already have offered the next video under another placement.
    engine::OrderedDict parameters = reward1;
    parameters.set("placement", *placement);
    reportAnalytics(*this, event, parameters);
}

void RewardVideoManager::settle() {
    const double now = time().realTime();
    // An entry leaves only once hidden: at once if rewarded, otherwise when its wait exceeds the
    // limit. Hidden at 100.0 s and unpaid, it survives a call at 103.0 and goes at 103.1. A
    // rewarded video still on screen stays, as its hidden event is yet to come.
    std::erase_if(shows_, [now](const Show& s) { return s.hidden && (s.rewarded || now - s.hiddenAt > kLateRewardSeconds); });
    showing = onScreen() != shows_.end();
    pendingRewards = static_cast<int>(std::count_if(shows_.begin(), shows_.end(), [](const Show& s) { return !s.rewarded; }));
}

std::deque<RewardVideoManager::Show>::iterator RewardVideoManager::onScreen() {
    return std::find_if(shows_.begin(), shows_.end(), [](const Show& s) { return !s.hidden; });
}

void RewardVideoManager::OnRewardedAdLoadedEvent() { retryAttempt = 0; }

void RewardVideoManager::OnRewardedAdLoadFailedEvent(const engine::AdError& error) {
    // Counted before the delay is worked out: the first failure waits 2 s, the third 8 s, the
    // sixth and later 64 s, until a successful load resets the count.
    retryAttempt += 1;
    engine::log::info(std::string("[RewardVideoManager] rewarded load failed (") + engine::toString(error.code) +
                      "), retrying in " + std::to_string(static_cast<int>(retryDelaySeconds(retryAttempt))) + " s");
    invoke("LoadRewardedAd", retryDelaySeconds(retryAttempt));
    report("video_ads_available", "not_available");
}

void RewardVideoManager::OnRewardedAdFailedToDisplayEvent(const engine::AdError& error) {
    engine::log::info(std::string("[RewardVideoManager] rewarded display failed (") + engine::toString(error.code) + ")");
    // A video that never showed can never pay.
    if (auto show = onScreen(); show != shows_.end()) shows_.erase(show);
    settle();
    LoadRewardedAd();
    report("video_ads_available", "not_available");
}

void RewardVideoManager::OnRewardedAdReceivedRewardEvent() {
    settle();
    // A closed video still inside its window comes before the one on screen: with A hidden a
    // second ago and unpaid while B plays, the reward goes to A.
    auto owed = std::find_if(shows_.begin(), shows_.end(), [](const Show& s) { return !s.rewarded; });
    if (owed == shows_.end()) {
        // A repeated or stray reward: reported as the network sent it, paid to nobody.
        engine::log::warning("[RewardVideoManager] reward event with no video waiting for it; nothing is paid");
        report("video_ads_watch", "watched");
        LoadRewardedAd();
        return;
    }
    owed->rewarded = true;
    // Taken out before it runs: the reward may itself offer the next video.
    Show show = *owed;
    // Erases the entry if its video is already hidden, which leaves owed invalid; from here on
    // only the copy is used.
    settle();
    // The caller may have gone with a scene reload while the video played.
    if (!show.alive.expired() && !show.owner->destroyed()) show.reward();
    report("video_ads_watch", "watched", &show.placement);
    LoadRewardedAd();
}

void RewardVideoManager::OnRewardedAdDismissedEvent() {
    if (auto show = onScreen(); show != shows_.end()) {
        // An unpaid entry now starts its three-second wait; a paid one is erased by the settle()
        // below.
        show->hidden = true;
        show->hiddenAt = time().realTime();
    }
    settle();
    LoadRewardedAd();
}

void RewardVideoManager::describe(engine::TypeBuilder<RewardVideoManager>& t) {
    t.state("retryAttempt", &RewardVideoManager::retryAttempt)
        .state("showing", &RewardVideoManager::showing)
        .state("pendingRewards", &RewardVideoManager::pendingRewards)
        .op("LoadRewardedAd", &RewardVideoManager::LoadRewardedAd)
        .op("InitializeRewardedAds", &RewardVideoManager::InitializeRewardedAds);
}

}  // namespace game
