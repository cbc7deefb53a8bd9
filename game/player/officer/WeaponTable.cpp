/*
 * Holds the weapon rows in one constant table and searches it from the top. heldWeapon() and
 * shownWeapon() each return the first row whose flag is set on the officer, so the two can name
 * different rows at the same moment. The pointers and the span refer to static storage and stay
 * valid for the whole run.
 */
#include "game/player/officer/WeaponTable.hpp"

#include <array>

#include "game/player/policemain.hpp"

namespace game {

namespace {

using P = policemain;
using Fire = Weapon::Fire;

constexpr std::array<Weapon, 12> kWeapons{{
    {"pistol", &P::pistolhold, &P::pistol, &P::pistolgun, Fire::First, nullptr, 0, false, 0.5f, 0.5f, 1.8f},
    {"assault rifle", &P::assaulthold, &P::assault, &P::assaultgun, Fire::First, nullptr, 1, false, 1.0f, 1.0f, 2.2f},
    {"shotgun", &P::shotgunhold, &P::shotgunn, &P::shotgun, Fire::All, nullptr, 2, false, 1.0f, 1.0f, 2.2f},
    {"minigun", &P::minigunhold, &P::assault, &P::minigun, Fire::First, nullptr, -1, true, 1.0f, 1.0f, 2.2f},
    {"desert eagle", &P::deserthold, &P::desertb, &P::desert, Fire::First, nullptr, 3, false, 0.5f, 0.5f, 1.8f},
    {"rifle", &P::riflehold, &P::rifleb, &P::rifle, Fire::First, nullptr, 4, false, 1.0f, 1.0f, 2.2f},
    {"second shotgun", &P::shotgun1hold, &P::shotgun1b, &P::shotgun1, Fire::All, nullptr, 5, false, 1.0f, 1.0f, 2.2f},
    {"grenade", &P::grenadehold, &P::grenadeb, &P::grenade, Fire::Own, &P::grenadethrow, 7, false, 1.0f, 1.0f, 2.2f},
    {"sniper", &P::snipehold, &P::snipeb, &P::snipe, Fire::Own, &P::snipebullet, 6, false, 1.0f, 1.0f, 2.2f},
    {"rocket", &P::rockethold, &P::rocketb, &P::rocket, Fire::Own, &P::rocketpar, 10, false, 1.0f, 1.0f, 2.2f},
    {"katana", &P::katanahold, &P::katanab, &P::katana, Fire::None, nullptr, 8, true, 0.5f, 0.5f, 1.8f},
    {"blaster", &P::blusterhold, &P::blusterb, &P::bluster, Fire::First, nullptr, 9, false, 1.0f, 1.0f, 2.2f},
}};

}  // namespace

std::span<const Weapon> weapons() { return kWeapons; }

// With minigun and katana both held, the minigun in the fourth row wins over the katana in the
// eleventh.
const Weapon* heldWeapon(const policemain& officer) {
    for (const Weapon& w : kWeapons)
        if (officer.*w.held) return &w;
    return nullptr;
}

// With the minigun out the flag set is `assault`, so this returns the assault rifle's row; both
// rows carry the same animation values, 1, 1 and 2.2.
const Weapon* shownWeapon(const policemain& officer) {
    for (const Weapon& w : kWeapons)
        if (officer.*w.shown) return &w;
    return nullptr;
}

}  // namespace game
