#include "game/services/adAnnounce.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/services/InterstitialManager.hpp"

namespace game {

namespace {
// The overlay counts with fixed numbers, not the manager's cooldown setting: it warns from 33 s and
// reads "广告" (advert) once 37 s have passed.
constexpr double kWarnAfterSeconds = 33.0;
constexpr int kAdDueSeconds = 37;

void setShown(engine::SceneObject* panel, bool shown) {
    if (panel && panel->activeSelf() != shown) panel->setActive(shown);
}
}  // namespace

void adAnnounce::update() {
    engine::SceneObject* warning = object().child(0);
    InterstitialManager* manager = InterstitialManager::Instance;
    if (!warning) return;
    if (!manager) {
        setShown(warning, false);
        return;
    }
    // On a fresh install no interstitial can come yet, so there is nothing to warn about.
    levelLoader.LoadMC();
    double elapsed = time().time() - manager->m_LastTimeUsed;
    bool warn = levelLoader.mc > 0 && elapsed > kWarnAfterSeconds && !manager->shown;
    if (warn && timer) {
        if (kAdDueSeconds - elapsed < 0.0)
            timer->setText("广告");
        else
            timer->setText("0:0" + std::to_string(kAdDueSeconds - static_cast<int>(elapsed)));
    }
    setShown(warning, warn);
}

void adAnnounce::showCountdown(int seconds) {
    engine::SceneObject* panel = object().child(1);
    if (!panel) return;
    setShown(panel, true);
    if (auto* label = panel->getComponentInChildren<engine::Text>(true)) label->setText("0:0" + std::to_string(seconds));
}

void adAnnounce::hideCountdown() { setShown(object().child(1), false); }

void adAnnounce::describe(engine::TypeBuilder<adAnnounce>& t) { t.field("timer", &adAnnounce::timer); }

}  // namespace game
