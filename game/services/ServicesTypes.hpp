// Registers the ad and analytics components, and the start scene's loading components that come with
// them, so that scene files can name them.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// reportevent, purchasevent, analyticsboot, InterstitialManager, adAnnounce, BannerManager,
// intializeadsdk, RewardVideoManager, spinreward, loading, loadfuckingscene.
void registerServicesTypes(engine::TypeRegistry& types);

}  // namespace game
