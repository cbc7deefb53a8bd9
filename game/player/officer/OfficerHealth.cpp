/*
 * Keeps the officer's health in the fill amount of the bar image, so the bar is the stored value
 * as well as its display. damage lowers it and hands over to die at zero; die sets dead, which
 * shuts out further damage and healing until the delayed replay reloads the scene.
 */
#include "game/player/officer/OfficerHealth.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Image.hpp"
#include "game/common/Show.hpp"
#include "game/player/policemain.hpp"
#include "game/services/InterstitialManager.hpp"

namespace game {

namespace {

constexpr float kDisplayShown = 0.75f;  // seconds
constexpr float kReplayAfter = 3.0f;    // seconds from the death to the reload

}  // namespace

void OfficerHealth::display() {
    policemain& o = officer_;
    showContainer(o.health, true);
    o.invoke("hoff", kDisplayShown);
}

void OfficerHealth::hoff() {
    showContainer(officer_.health, false);
}

void OfficerHealth::damage(float amount) {
    policemain& o = officer_;
    if (o.dead) return;
    display();
    if (!o.health) return;
    o.health->setFillAmount(o.health->fillAmount() - amount);
    // A blow of 0.4 against 0.3 left kills: the test accepts zero as well as a negative fill.
    if (o.health->fillAmount() <= 0.0f) die();
}

void OfficerHealth::heal(float amount) {
    policemain& o = officer_;
    // Without the dead check, a heal in the seconds before the reload would refill a dead
    // officer's bar.
    if (o.dead || !o.health) return;
    o.health->setFillAmount(o.health->fillAmount() + amount);
}

void OfficerHealth::die() {
    policemain& o = officer_;
    if (auto* animator = o.object().getComponentInChildren<engine::Animator>()) animator->setTrigger("die");
    o.dead = true;
    // A dead officer's gun falls silent.
    o.enemyexit();
    // Scheduled before the ad and apart from it, so the reload is requested even when there is no
    // ad manager.
    o.invoke("replay", kReplayAfter);
    if (InterstitialManager* ads = InterstitialManager::Instance) {
        ads->interstitial["placement"] = std::string("policeDeath");
        ads->ShowInterstitialAd();
    }
}

void OfficerHealth::replay() { officer_.engine().scenes().reload(); }

}  // namespace game
