/*
 * Creates one banner through the ad service and asks for it to be shown as soon as the component
 * starts. Creation stores the unit id that showing depends on, so InitializeBannerAds has to run
 * before ShowBannerAd. Both are also operations that can be called by name.
 */
#include "game/services/BannerManager.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/services/AdService.hpp"
#include "engine/services/ServiceConfig.hpp"
#include "game/services/ServiceLookup.hpp"

namespace game {

namespace {
constexpr int kFramesPerSecond = 60;
}

void BannerManager::awake() {
    Instance = this;
    engine().time().setTargetFrameRate(kFramesPerSecond);
}

void BannerManager::start() {
    InitializeBannerAds();
    ShowBannerAd();
}

void BannerManager::onDestroy() {
    // The banner itself belongs to the ad service and stays on screen; only our callbacks go.
    subscriptions_.clear();
    // A newer manager may have taken over Instance, and destroying the older one must not clear
    // it.
    if (Instance == this) Instance = nullptr;
}

void BannerManager::InitializeBannerAds() {
    auto* ads = findService<engine::AdService>(*this, "ad service");
    auto* config = findService<engine::ServiceConfig>(*this, "service configuration");
    // Leaving here on a first call keeps the unit id empty, which makes ShowBannerAd do nothing.
    if (!ads || !config) return;
    bannerAdUnitId_ = config->bannerAdUnitId;
    const std::string& unit = bannerAdUnitId_;
    ads->createBanner(unit, config->bannerPosition);
    ads->setBannerExtraParameter(unit, "ad_refresh_seconds", std::to_string(config->bannerRefreshSeconds));
    ads->setBannerBackgroundColor(unit, engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    // Shared by the five events that carry an AdInfo; a failed load carries an AdError and needs
    // its own handler.
    auto ignore = [](const std::string&, const engine::AdInfo&) {};
    // A repeated call replaces the earlier subscriptions instead of adding a second set.
    subscriptions_.clear();
    subscriptions_.push_back(ads->onBannerLoaded(ignore));
    subscriptions_.push_back(ads->onBannerLoadFailed([](const std::string&, const engine::AdError&) {}));
    subscriptions_.push_back(ads->onBannerClicked(ignore));
    subscriptions_.push_back(ads->onBannerRevenuePaid(ignore));
    subscriptions_.push_back(ads->onBannerExpanded(ignore));
    subscriptions_.push_back(ads->onBannerCollapsed(ignore));
}

void BannerManager::ShowBannerAd() {
    auto* ads = findService<engine::AdService>(*this, "ad service");
    if (!ads || bannerAdUnitId_.empty()) return;
    ads->showBanner(bannerAdUnitId_);
}

void BannerManager::describe(engine::TypeBuilder<BannerManager>& t) {
    t.op("InitializeBannerAds", &BannerManager::InitializeBannerAds).op("ShowBannerAd", &BannerManager::ShowBannerAd);
}

}  // namespace game
