#include "game/services/intializeadsdk.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/services/AdService.hpp"
#include "engine/services/ServiceConfig.hpp"
#include "engine/services/WebOpener.hpp"
#include "game/services/ServiceLookup.hpp"

namespace game {

void intializeadsdk::awake() {
    levelLoader.LoadGDrp();
    bool consented = levelLoader.gdrp != 0;
    // A player who accepted once is not asked again.
    if (ggdr) ggdr->setActive(!consented);

    auto* ads = findService<engine::AdService>(*this, "ad service");
    auto* config = findService<engine::ServiceConfig>(*this, "service configuration");
    if (!ads || !config) return;
    ads->setSdkKey(config->sdkKey);
    // Before the start, so that the very first requests already carry the player's choice.
    if (consented) ads->setHasUserConsent(true);
    ads->initialize();
    initialized_ = ads->onInitialized([ads](const engine::SdkConfiguration&) { ads->setIsAgeRestrictedUser(false); });
}

void intializeadsdk::onDestroy() { initialized_.reset(); }

void intializeadsdk::setconsent() {
    if (auto* ads = findService<engine::AdService>(*this, "ad service")) ads->setHasUserConsent(true);
    if (ggdr) ggdr->setActive(false);
    levelLoader.LoadGDrp();
    levelLoader.gdrp = 1;
    levelLoader.SaveGDrp();
}

void intializeadsdk::terms() {
    auto* config = findService<engine::ServiceConfig>(*this, "service configuration");
    auto* web = findService<engine::WebOpener>(*this, "web opener");
    if (config && web) web->open(config->privacyPolicyUrl);
}

void intializeadsdk::describe(engine::TypeBuilder<intializeadsdk>& t) {
    t.field("ggdr", &intializeadsdk::ggdr).op("setconsent", &intializeadsdk::setconsent).op("terms", &intializeadsdk::terms);
}

}  // namespace game
