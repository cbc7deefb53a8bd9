/*
 * Adds nine ad and analytics components to the engine's type registry, each under a text name
 * spelled like its class.
 */
#include "game/services/ServicesTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/services/BannerManager.hpp"
#include "game/services/InterstitialManager.hpp"
#include "game/services/RewardVideoManager.hpp"
#include "game/services/adAnnounce.hpp"
#include "game/services/analyticsboot.hpp"
#include "game/services/intializeadsdk.hpp"
#include "game/services/purchasevent.hpp"
#include "game/services/reportevent.hpp"
#include "game/services/spinreward.hpp"

namespace game {

void registerServicesTypes(engine::TypeRegistry& types) {
    // Scene files refer to a component by this string, so when a class is renamed the string has
    // to stay or the scenes must change with it.
    types.add<reportevent>("reportevent");
    types.add<purchasevent>("purchasevent");
    types.add<analyticsboot>("analyticsboot");
    types.add<InterstitialManager>("InterstitialManager");
    types.add<adAnnounce>("adAnnounce");
    types.add<BannerManager>("BannerManager");
    types.add<intializeadsdk>("intializeadsdk");
    types.add<RewardVideoManager>("RewardVideoManager");
    types.add<spinreward>("spinreward");
}

}  // namespace game
