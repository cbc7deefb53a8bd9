/*
 * Keeps the held flags exclusive by walking the weapon table, where a negative gunpick marks an
 * entry that no selection touches.
 */
#include "game/weapons/Arming.hpp"

#include <string>

#include "game/common/Show.hpp"
#include "game/player/officer/WeaponTable.hpp"
#include "game/player/policemain.hpp"
#include "game/services/InterstitialManager.hpp"

namespace game {

void arm(policemain& officer, int pick) {
    // With pick 3, the entry whose gunpick is 3 becomes true and the other selectable ones false.
    for (const Weapon& w : weapons())
        if (w.gunpick >= 0) officer.*w.held = w.gunpick == pick;
    show(officer.katana, false);
}

void select(LevelLoader& record, policemain* officer, int pick) {
    // Loading after the assignment would overwrite the new pick.
    record.load(Key::gunpick);
    record.gunpick = pick;
    record.save(Key::gunpick);
    if (officer) arm(*officer, pick);
}

void disarm(policemain& officer) {
    for (const Weapon& w : weapons())
        if (w.gunpick >= 0) officer.*w.held = false;
}

void interstitial(const char* placement) {
    if (InterstitialManager* ads = InterstitialManager::Instance) {
        ads->interstitial["placement"] = std::string(placement);
        ads->ShowInterstitialAd();
    }
}

}  // namespace game
