// A SWAT officer carried in the SWAT helicopter: lowered on a drop zone, pulled back up if the
// helicopter moves off before he is down, and once landed he shoots the street gang members who come
// near him. At the flight's end he is back in the cabin.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"

namespace engine {
class Animator;
class ParticleEffect;
class SceneObject;
}  // namespace engine

namespace game {

class enemyonfoot;
class policeheli;

class swatdispatch : public engine::Component {
public:
    static constexpr float kRopeSpeed = 8.0f;    // metres per second, down and up
    static constexpr float kGround = 0.0f;       // the height he lands at
    static constexpr float kTurnRate = 10.0f;    // per second, towards his enemy
    static constexpr float kShootDelay = 1.0f;   // seconds from sensing to the shot
    static constexpr float kCheckAgain = 1.0f;   // seconds after a fight before he stands down

    // ---- Designer values -------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> revolver;  // his gun; its child effect is the gunfire

    // ---- State -------------------------------------------------------------------------------------
    bool godown = false, goup = false;  // being lowered; being pulled back up
    bool shootready = false;            // on the ground and ready to fight
    bool move = false;                  // cleared when he shoots or stops
    engine::Ref<enemyonfoot> enemy;     // the gang member he is fighting
    bool oneshot = false;               // a shot is scheduled or he is aiming
    engine::Vec3 fpos;                  // his place in the cabin (local), from his first frame
    engine::Quat frot;
    engine::Ref<engine::SceneObject> parent;

    // The helicopter lowers him, or pulls him back up before he is down.
    void lower();
    void pullup();
    // Back in the cabin at his place, inactive, every flight and fight state cleared (the flight ended).
    void getback();
    // The fight is over: a second later he stands down unless a new enemy came.
    void donegang();
    // Delayed calls.
    void shoot();
    void checkagain();

    void start() override;
    void update() override;
    void onTriggerStay(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<swatdispatch>& t);

    // His turn towards `target` this frame: about the vertical axis only, however far above or below
    // him it is.
    static engine::Quat facing(const engine::Quat& now, const engine::Vec3& from, const engine::Vec3& target, float t);

private:
    void setflag(const char* name, bool on);
    void gunfire(bool on);
    void arrive();

    engine::Ref<policeheli> heli_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::ParticleEffect> muzzle_;
    bool placed_ = false;  // his cabin place is known
};

}  // namespace game
