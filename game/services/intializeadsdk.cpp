#include "game/services/intializeadsdk.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/services/AdService.hpp"
#include "engine/services/ServiceConfig.hpp"
#include "engine/services/WebOpener.hpp"
#include "engine/ui/Text.hpp"
#include "game/services/ServiceLookup.hpp"

namespace game {

void intializeadsdk::awake() {
    levelLoader.LoadGDrp();
    consent = levelLoader.gdrp;
    // Anything else is not an answer this game ever saved: ask again.
    if (consent != kAccepted && consent != kDeclined) consent = kNotAsked;
    // A player who answered once is not asked again; the settings entry shows the panel on demand.
    if (ggdr) ggdr->setActive(consent == kNotAsked);
    showStatus();

    auto* ads = findService<engine::AdService>(*this, "ad service");
    auto* config = findService<engine::ServiceConfig>(*this, "service configuration");
    if (!ads || !config) return;
    ads->setSdkKey(config->sdkKey);
    // Before the start, so that the very first requests already carry the player's choice, and so that
    // leaving this scene before the service is up cannot lose them.
    if (consent == kAccepted) ads->setHasUserConsent(true);
    if (consent == kDeclined) ads->setHasUserConsent(false);
    ads->setIsAgeRestrictedUser(false);
    ads->initialize();
    initialized_ = ads->onInitialized([ads](const engine::SdkConfiguration&) { ads->setIsAgeRestrictedUser(false); });
}

void intializeadsdk::onDestroy() { initialized_.reset(); }

void intializeadsdk::setconsent() { choose(kAccepted); }

void intializeadsdk::decline() { choose(kDeclined); }

void intializeadsdk::choose(int answer) {
    if (auto* ads = findService<engine::AdService>(*this, "ad service")) ads->setHasUserConsent(answer == kAccepted);
    if (ggdr) ggdr->setActive(false);
    levelLoader.LoadGDrp();
    levelLoader.gdrp = answer;
    levelLoader.SaveGDrp();
    consent = answer;
    showStatus();
}

void intializeadsdk::forget() {
    if (auto* ads = findService<engine::AdService>(*this, "ad service")) ads->setHasUserConsent(false);
    consent = kNotAsked;
    showconsent();
}

void intializeadsdk::showconsent() {
    showStatus();
    if (ggdr) ggdr->setActive(true);
}

void intializeadsdk::showStatus() {
    if (!status) return;
    if (consent == kAccepted) status->setText("当前：已同意个性化广告 Now: personalised ads accepted");
    else if (consent == kDeclined) status->setText("当前：已拒绝个性化广告 Now: personalised ads declined");
    else status->setText("");
}

void intializeadsdk::terms() {
    auto* config = findService<engine::ServiceConfig>(*this, "service configuration");
    auto* web = findService<engine::WebOpener>(*this, "web opener");
    if (config && web) web->open(config->privacyPolicyUrl);
}

void intializeadsdk::describe(engine::TypeBuilder<intializeadsdk>& t) {
    t.field("ggdr", &intializeadsdk::ggdr)
        .field("status", &intializeadsdk::status)
        .state("consent", &intializeadsdk::consent)
        .op("setconsent", &intializeadsdk::setconsent)
        .op("decline", &intializeadsdk::decline)
        .op("showconsent", &intializeadsdk::showconsent)
        .op("terms", &intializeadsdk::terms);
}

}  // namespace game
