// The boat mission: the police boat the officer rides from its shore pad (policeboat), the fleeing
// boats that drive stern first over the water waypoints and fire at him when he comes close (boat), and
// the pad with its return zone (boaton). Ramming a boat to pieces pays; the first chase after the city
// loads asks for two, every later one for one; then the return zone lets him out and the pad rests.
#pragma once

#include "game/vehicles/WaterCraft.hpp"

namespace game {

class policeboat : public PoliceCraft {
public:
    static constexpr float kMgDamage = 0.02f;  // fifty-one hits sink it from full health
    static constexpr float kForward = 4.0f;    // the boat is left this far along +z of the return zone
    static constexpr float kBack = 2.0f;       // the officer lands this far along -z of where he boarded

    policeboat() : PoliceCraft({Vehicle::Boat, kMgDamage}) {}

    void getonboat();
    void getout() override;

    static void describe(engine::TypeBuilder<policeboat>& t);
};

class boat : public FleeingCraft {
public:
    static constexpr float kAcceleration = -219.0f;  // m/s² along its forward axis: it drives stern first
    static constexpr float kRamDamage = 0.15f;       // seven rams
    static constexpr float kGunTurnRate = 20.0f;     // per second, the gun towards the police boat
    static constexpr int kPay = 350;

    engine::Ref<engine::SceneObject> gun;        // its child effect is the fire, whose particles are "MG"
    engine::Ref<engine::SceneObject> policeboat;  // the police boat that rammed it last

    boat() : FleeingCraft({Vehicle::Boat, kAcceleration, kPay}) {}

    void expl() override;
    void showad() override;

    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

    static void describe(engine::TypeBuilder<boat>& t);

private:
    void fireGun(engine::Collider& other, bool on);
    game::policeboat* rammer() const;
};

class boaton : public CraftPad {
public:
    static constexpr int kRest = 91;     // seconds the countdown starts from
    static constexpr int kRunsOut = 3;   // seacheck.i above this: the group has released its four boats

    engine::Ref<game::policeboat> policeboat;

    boaton() : CraftPad(kRest) {}

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<boaton>& t);

private:
    void startFade() { startRoutine(Fade()); }
};

}  // namespace game
