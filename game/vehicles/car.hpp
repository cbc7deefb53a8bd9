// The officer's police car: boarded by standing against it until the fill bar is full, driven with the
// joystick (which pushes it and turns its front wheels) and left at a drop-off point or when another
// component asks. Heavy cars' machine guns wear its health down; at zero it explodes and the city
// reloads from the save.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/common/Drivable.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Image;
class ParticleEffect;
class SceneObject;
}  // namespace engine

namespace game {

class policemain;

class car : public engine::Component, public Drivable {
public:
    static constexpr float kBoardSeconds = 1.0f;  // of unbroken contact
    static constexpr float kHitDamage = 0.01f;    // per machine-gun particle
    static constexpr float kLeftOffset = 2.0f;    // the officer gets out this far to the car's left

    LevelLoader levelLoader{this};

    // ---- Scene references ------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> wfr, wfl;  // the right and left front wheels
    engine::Ref<engine::Image> fillhop;         // boarding progress; its parent is the bar's container
    std::vector<engine::Ref<engine::ParticleEffect>> siren;  // played while the officer drives
    engine::Ref<engine::SceneObject> arrow;     // the tutorial's guide arrow on the car
    engine::Ref<engine::Image> health;          // 1 when new; its parent is the health bar's container
    engine::Ref<engine::ParticleEffect> expl;   // the car's explosion

    // ---- State -------------------------------------------------------------------------------------
    bool fill = false;                        // boarding in progress
    engine::Ref<engine::SceneObject> police;  // the officer, once he has touched the car

    // Lets the officer out beside the car (two units to its left) and parks it.
    void getout() override;
    std::array<engine::Ref<engine::SceneObject>, 2> frontWheels() const override { return {wfr, wfl}; }
    engine::SceneObject* guidearrow() const override { return arrow; }

    // Delayed calls after the car's death.
    void replay();
    void showad();
    void offh();
    void Loadrank() { levelLoader.load(Key::rank); }

    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;
    void onParticleCollision(engine::SceneObject& emitter) override;

    static void describe(engine::TypeBuilder<car>& t);

private:
    void board(policemain& cop);
    void dead();
};

}  // namespace game
