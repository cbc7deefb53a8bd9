// Registers the ad and analytics components, so that scene files can name them.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// reportevent, purchasevent, analyticsboot, InterstitialManager, adAnnounce, BannerManager,
// intializeadsdk, RewardVideoManager, spinreward.
void registerServicesTypes(engine::TypeRegistry& types);

}  // namespace game
