// A fleeing car on the streets: it drives itself from waypoint to waypoint and is destroyed by ramming
// it with the police car (or, for a helicopter target, by the helicopter's guns). Four kinds share it:
// the ordinary car, the heavy car whose turret fires at the police car, the limousine that flees once
// its guards are down, and the helicopter target. A destroyed car pays money and rank progress, bursts
// into money bills and brings on the next car.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/common/ChaseHelicopter.hpp"
#include "game/common/Combat.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Image;
class ParticleEffect;
class SceneObject;
}  // namespace engine

namespace game {

class points;
class policemain;

class carchaseai : public engine::Component, public GuardedCar {
public:
    static constexpr float kArrive = 2.0f;         // metres from the waypoint: choose the next one
    static constexpr float kTurnRate = 8.0f;       // per second, the body towards the waypoint
    static constexpr float kGunTurnRate = 20.0f;   // per second, the turret towards the police car
    static constexpr float kShrinkRate = 10.0f;    // scale units per second once it is burnt out
    static constexpr float kRamDamage = 0.35f;     // an ordinary car: three rams
    static constexpr float kHeavyRamDamage = 0.15f;  // a heavy car: seven rams
    static constexpr float kHeliDamage = 0.1f;     // a helicopter target: ten hits
    static constexpr int kPay = 300, kHeavyPay = 400, kHeliPay = 350;
    static constexpr int kRankUpTo = 4, kHeavyRankUpTo = 3;  // rank progress only up to these ranks
    static constexpr float kLimoAcceleration = 219.0f, kHeavyLimoAcceleration = 182.0f;
    static constexpr float kHeliTargetAcceleration = 195.0f;
    static constexpr int kHeavyFollowUps = 5;  // heavy cars a heavy car's death may bring on

    LevelLoader levelLoader{this};

    // ---- Designer values -------------------------------------------------------------------------
    bool heavy = false, limo = false, helicar = false;  // the kind; an ordinary car has none
    float speed = 219.0f;   // m/s², an ordinary car's push
    float speed1 = 182.0f;  // m/s², a heavy car's push
    std::string black;      // the burnt material put on its meshes at death

    // ---- Scene references ------------------------------------------------------------------------
    engine::Ref<points> gopoint;                  // the waypoint it drives to; the first set in the scene
    engine::Ref<engine::Image> health;            // 1 when new; its parent is the bar's container
    engine::Ref<engine::ParticleEffect> explo;    // explosion
    engine::Ref<engine::ParticleEffect> hitpo;    // sparks where it was rammed
    std::vector<engine::Ref<engine::SceneObject>> money;  // bills, inactive until it dies
    engine::Ref<engine::SceneObject> gun;         // the heavy car's turret; its child effect is the fire
    engine::Ref<engine::ParticleEffect> bullet;   // a helicopter target's return fire
    engine::Ref<engine::SceneObject> character;   // a helicopter target's visible shooter
    engine::Ref<engine::SceneObject> shooter;     // the limousine's visible shooter

    // ---- State -------------------------------------------------------------------------------------
    engine::Ref<points> lastpoint;  // the waypoint it came from
    bool dead = false;
    bool deadon = false;    // shrinking away
    bool gunshoot = false;  // the turret aims and fires
    bool escaping = false;  // "escape": the limousine may drive
    int i = 0;              // heavy cars this car's death brought on
    engine::Ref<engine::SceneObject> police;      // the police car (the camera's target1)
    engine::Ref<game::policemain> officer;        // "policemain": the officer
    engine::Ref<engine::SceneObject> policeheli;  // the helicopter that hit it last

    // Chooses the next waypoint: a neighbour other than the one it came from; straight back when that
    // is the only way on; none (the car stops) when the waypoint has no neighbour.
    void dirfind();
    // A guard of the limousine is down: it drives off.
    void escape() override { escaping = true; }

    // The acceleration the car's kind drives with, m/s²; 0 for a car that does not move.
    float acceleration() const;

    // Delayed calls.
    void getpolice();
    void expl();
    void expl1();
    void offg() { deadon = true; }
    void offh();
    void showad();
    void heligetout();

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onParticleCollision(engine::SceneObject& emitter) override;

    static void describe(engine::TypeBuilder<carchaseai>& t);

private:
    void showBar(bool on);
    void burn();
    void rammed(const engine::Collision& collision);
    void diesRammed();
    void shotByHelicopter(engine::SceneObject& emitter);
    void fireGun(bool on);
    ChaseHelicopter* helicopter() const;

    bool warnedWaypoint_ = false;
};

}  // namespace game
