#include "game/services/RewardVideoManager.hpp"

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

void RewardVideoManager::onDestroy() {
    subscriptions_.clear();
    onRewardEvent_ = {};
    if (Instance == this) Instance = nullptr;
}

void RewardVideoManager::InitializeRewardedAds() {
    auto* ads = findService<engine::AdService>(*this, "ad service");
    if (!ads || !configured_) return;
    LoadRewardedAd();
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
    ads->loadRewarded(adUnitId_.reveal());
}

void RewardVideoManager::ShowRewardAd(const engine::Component& owner, const engine::LifetimeToken& ownerLifetime,
                                      std::function<void()> onReward) {
    auto* ads = findService<engine::AdService>(*this, "ad service");
    if (ads && configured_ && ads->isRewardedReady(adUnitId_.reveal())) {
        ads->showRewarded(adUnitId_.reveal());
        onRewardEvent_ = PendingReward{&owner, ownerLifetime.watch(), std::move(onReward)};
        report("video_ads_available", "success");
        report("video_ads_started", "start");
    }
    LoadRewardedAd();
    // So that an interstitial never follows a video offer within the cooldown, watched or not.
    if (InterstitialManager::Instance) InterstitialManager::Instance->m_LastTimeUsed = time().time();
}

void RewardVideoManager::report(const char* event, const char* result) {
    reward1.set("result", result);
    reward1.set("connection", "true");
    reportAnalytics(*this, event, reward1);
}

void RewardVideoManager::OnRewardedAdLoadedEvent() { retryAttempt = 0; }

void RewardVideoManager::OnRewardedAdLoadFailedEvent(const engine::AdError& error) {
    retryAttempt += 1;
    engine::log::info(std::string("[RewardVideoManager] rewarded load failed (") + engine::toString(error.code) +
                      "), retrying in " + std::to_string(static_cast<int>(retryDelaySeconds(retryAttempt))) + " s");
    invoke("LoadRewardedAd", retryDelaySeconds(retryAttempt));
    report("video_ads_available", "not_available");
}

void RewardVideoManager::OnRewardedAdFailedToDisplayEvent(const engine::AdError& error) {
    engine::log::info(std::string("[RewardVideoManager] rewarded display failed (") + engine::toString(error.code) + ")");
    // A video that never showed can never pay; a reward event arriving later must not run it.
    onRewardEvent_ = {};
    LoadRewardedAd();
    report("video_ads_available", "not_available");
}

void RewardVideoManager::OnRewardedAdReceivedRewardEvent() {
    // Taken out before it runs: a repeated reward event must not pay a second time, and the reward may
    // itself ask for the next video.
    PendingReward reward = std::exchange(onRewardEvent_, {});
    if (!reward) {
        engine::log::warning("[RewardVideoManager] reward event with no video pending; ignored");
        LoadRewardedAd();
        return;
    }
    // The caller may have gone with a scene reload while the video played.
    if (!reward.alive.expired() && !reward.owner->destroyed()) reward.run();
    report("video_ads_watch", "watched");
    LoadRewardedAd();
}

void RewardVideoManager::OnRewardedAdDismissedEvent() {
    // The reward, if any, came before the close; a video closed early pays nothing, now or later.
    onRewardEvent_ = {};
    LoadRewardedAd();
}

void RewardVideoManager::describe(engine::TypeBuilder<RewardVideoManager>& t) {
    t.state("retryAttempt", &RewardVideoManager::retryAttempt)
        .op("LoadRewardedAd", &RewardVideoManager::LoadRewardedAd)
        .op("InitializeRewardedAds", &RewardVideoManager::InitializeRewardedAds);
}

}  // namespace game
