// Keeps a banner ad at the bottom of the screen for the whole run, and sets the game's frame rate.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/services/Subscription.hpp"
#include "game/state/LevelLoader.hpp"

namespace game {

class BannerManager : public engine::Component {
public:
    // The last banner manager created; null once it is destroyed.
    inline static BannerManager* Instance = nullptr;

    LevelLoader levelLoader{this};

    // Creates the banner of the configured unit at the configured place (bottom centre) with its refresh
    // interval and an opaque black background, and subscribes to its events.
    void InitializeBannerAds();
    void ShowBannerAd();

    // Becomes Instance and asks for 60 frames per second.
    void awake() override;
    void start() override;
    void onDestroy() override;

    static void describe(engine::TypeBuilder<BannerManager>& t);

private:
    std::string bannerAdUnitId_;  // from the services' settings
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
