// The weapon shop's pad: standing on it shows the shop's canvas and refreshes the first panel below
// it, with the selected gun shown in the officer's hand; closing the panel puts the gun away.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Collider;
class ParticleEffect;
class SceneObject;
}  // namespace engine

namespace game {

class policemain;

class ammo : public engine::Component {
public:
    LevelLoader levelLoader{this};

    // ---- Scene references ------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> canvas;    // the shop's canvas with the panels
    engine::Ref<engine::ParticleEffect> zone;   // played when the panel is closed
    engine::Ref<game::policemain> policemain;

    // Shows the gun of the selection (pistol, assault rifle or shotgun) in the officer's hand.
    void checkguns();
    // The panel was closed: the officer stops showing off and puts the gun away.
    void close();

    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<ammo>& t);
};

}  // namespace game
