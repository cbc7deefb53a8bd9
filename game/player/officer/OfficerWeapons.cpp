#include "game/player/officer/OfficerWeapons.hpp"

#include "engine/render/ParticleEffect.hpp"
#include "game/common/Show.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/officer/WeaponTable.hpp"
#include "game/player/policemain.hpp"

namespace game {

void OfficerWeapons::activechecks() {
    officer_.Loadgun();
    const int pick = officer_.levelLoader.gunpick;
    if (pick < 0 || pick >= kShopPicks) return;
    for (const Weapon& w : weapons())
        if (w.gunpick >= 0 && w.gunpick < kShopPicks) officer_.*w.held = w.gunpick == pick;
}

void OfficerWeapons::enemyexit() {
    if (const Weapon* inhand = heldWeapon(officer_)) {
        engine::SceneObject* weapon = officer_.*inhand->object;
        switch (inhand->fire) {
        case Weapon::Fire::First:
            if (weapon)
                if (auto* effect = weapon->getComponentInChildren<engine::ParticleEffect>(true)) effect->stop();
            break;
        case Weapon::Fire::All:
            if (weapon)
                for (engine::ParticleEffect* effect : weapon->getComponentsInChildren<engine::ParticleEffect>(true))
                    effect->stop();
            break;
        case Weapon::Fire::Own:
            if (engine::ParticleEffect* effect = officer_.*inhand->effect) effect->stop();
            break;
        case Weapon::Fire::None:
            break;
        }
        show(weapon, false);
        officer_.*inhand->shown = false;
        officer_.oneshot = false;
        officer_.enemy = nullptr;
    }
    if (cameramovement* camera = officer_.followcamera()) {
        camera->turnon = false;
        camera->turnon1 = false;
    }
}

void OfficerWeapons::katanaclaim() {
    enemyexit();
    for (const Weapon& w : weapons())
        if (!w.katanaKeeps) officer_.*w.held = false;
    officer_.katanahold = true;
}

}  // namespace game
