// The officer's weapons and his fight with the gang members: which weapon he holds (the saved
// selection, a reward, the shop), drawing and firing it at the member he takes while one is in his
// sensing volume, facing it, the katana's strike on contact, and putting the weapon away when the
// fight ends. The damage is the members' own rule: his fire is particles they count.
#pragma once

#include "engine/core/Ref.hpp"
#include "game/common/Combat.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class OfficerHealth;
class policemain;
struct Weapon;

class OfficerWeapons {
public:
    OfficerWeapons(policemain& officer, OfficerHealth& health) : officer_(officer), health_(health) {}

    // Held flags from the saved "gunpick": one of the six shop weapons; other values leave them.
    void activechecks();
    // Each physics step while `member` (tagged "enemyonfoot") is in his sensing volume: fires at the
    // member taken on an earlier step, or takes this one. Never while he carries detainees.
    void engage(engine::SceneObject& member);
    // Each frame while firing: turns to the enemy, tilts the camera, stops once the enemy is down.
    void face();
    // Stops fighting: the held weapon's fire stops and its object is hidden, no enemy is taken, and
    // the follow camera stops tilting.
    void enemyexit();
    // The member he fought is down by his hand: stops fighting; an interstitial follows 2 s later if
    // he has not taken a new enemy by then.
    void donegang();
    void showintergang();
    // A physical contact with a gang member: with the katana held, a strike at one not struck before.
    void strike(engine::SceneObject& member);
    // The katana reward: stops fighting, then the katana is the held weapon. A granted minigun keeps
    // its priority over it.
    void katanaclaim();

private:
    // The enemy is gone, fallen or hidden with its gang.
    bool enemydown() const;
    void draw(const Weapon& w);
    void tilt(const engine::SceneObject& enemy);

    policemain& officer_;
    OfficerHealth& health_;
    engine::Ref<Opponent> foe_;  // the enemy's own component, taken with it
};

}  // namespace game
