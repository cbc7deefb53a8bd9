// The officer's police car: boarded by standing against it until the fill bar is full, driven with the
// joystick (which pushes it and turns its front wheels) and left at a drop-off point or when another
// component asks. Heavy cars' machine guns wear its health down; at zero it explodes and the city
// reloads from the save.
#pragma once

#include <array>
#include <vector>

#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"
#include "game/vehicles/PoliceVehicle.hpp"

namespace engine {
class Image;
class ParticleEffect;
class SceneObject;
}  // namespace engine

namespace game {

class policemain;

class car : public PoliceVehicle {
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

    // ---- State -------------------------------------------------------------------------------------
    bool fill = false;  // boarding in progress; `police` is the officer once he has touched the car

    car() : PoliceVehicle(kHitDamage) {}

    // Lets the officer out beside the car (two units to its left) and parks it.
    void getout() override;
    std::array<engine::Ref<engine::SceneObject>, 2> frontWheels() const override { return {wfr, wfl}; }
    engine::SceneObject* guidearrow() const override { return arrow; }

    void Loadrank() { levelLoader.load(Key::rank); }

    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<car>& t);

private:
    void board(policemain& cop);
};

}  // namespace game
