// The officer's weapons, once: for each, where the officer keeps its held flag, its shown flag and its
// object, how it fires, the saved selection ("gunpick") that picks it and the animation values the
// joystick sets while it is out. The row order is the priority when several are held. The officer's
// weapons, the joystick and the weapon shop all read this table; a new weapon is a row here plus its
// three fields on policemain.
#pragma once

#include <span>

#include "engine/core/Ref.hpp"

namespace engine {
class ParticleEffect;
class SceneObject;
}  // namespace engine

namespace game {

class policemain;

struct Weapon {
    // How its fire starts and stops: the first or every particle effect under its object, an effect
    // of the officer's own (set to loop), or none (the katana strikes on contact).
    enum class Fire { First, All, Own, None };

    const char* name;
    bool policemain::*held;
    bool policemain::*shown;  // the minigun shows as the assault rifle
    engine::Ref<engine::SceneObject> policemain::*object;
    Fire fire;
    engine::Ref<engine::ParticleEffect> policemain::*effect;  // Fire::Own only
    int gunpick;        // the saved selection of it; -1 for the minigun, which is granted, never picked
    bool katanaKeeps;   // the katana reward leaves it held (the minigun, and the katana itself)
    float idle;         // "gunidle"
    float walk;         // "gunmove" while walking (a drag of 5 to 50 pixels)
    float run;          // "gunmove" while running (50 and more)
};

// The shop weapons are the selections 0 to 5 (pistol .. second shotgun); 6 to 10 are the specials.
inline constexpr int kShopPicks = 6;

// Every weapon, in priority order.
std::span<const Weapon> weapons();
// The held weapon that fires: the first held in priority order, or none.
const Weapon* heldWeapon(const policemain& officer);
// The weapon out in his hands: the first whose shown flag is set, or none.
const Weapon* shownWeapon(const policemain& officer);

}  // namespace game
