// What the police vehicles the officer rides (car, boat, jet ski) share: heavy cars' machine-gun
// particles (tagged "MG") wear the vehicle's health down by its own share a hit, and at zero the officer
// dies with it: it explodes and slows, an interstitial is asked for and the city reloads from the save.
#pragma once

#include "engine/core/Component.hpp"
#include "game/common/Drivable.hpp"

namespace engine {
class Image;
class ParticleEffect;
class SceneObject;
}  // namespace engine

namespace game {

class PoliceVehicle : public engine::Component, public Drivable {
public:
    static constexpr float kReplayAfter = 3.0f;  // seconds from the death to the reload
    static constexpr float kAdAfter = 1.0f;      // to the interstitial
    static constexpr float kHealthShown = 1.5f;  // the bar stays up this long after a hit

    // ---- Scene references and state (each vehicle describes them) ----------------------------------
    engine::Ref<engine::SceneObject> police;    // the officer
    engine::Ref<engine::Image> health;          // 1 when new; its parent is the health bar's container
    engine::Ref<engine::ParticleEffect> expl;   // the vehicle's explosion

    // Delayed calls after a hit and the death: the scene reloaded, the interstitial, the bar hidden.
    void replay();
    void showad();
    void offh();

    // Every hit shows the bar and takes the share; one at or below zero (again after the death, until
    // the reload) kills the officer, blows the vehicle up and schedules "replay" and "showad"; each
    // schedules "offh".
    void onParticleCollision(engine::SceneObject& emitter) override;

protected:
    explicit PoliceVehicle(float mgDamage) : mgDamage_(mgDamage) {}

private:
    void dead();
    float mgDamage_;  // of its health, per machine-gun particle
};

}  // namespace game
