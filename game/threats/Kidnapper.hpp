// A kidnapper: walks up to a pedestrian, throws the victim over his shoulder and runs between escape
// points until the officer tackles him four times; then he lets the victim go and joins the officer's
// detainees like any arrested criminal. His object also carries a `thief` marked `kidnapper`.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"
#include "game/common/StreetLife.hpp"

namespace engine {
class Animator;
class Image;
class NavMeshAgent;
class ParticleEffect;
}  // namespace engine

namespace game {

class pedestwalk;
class policemain;

class Kidnapper : public engine::Component, public Abductor {
public:
    // ---- Designer values -------------------------------------------------------------------------
    std::vector<engine::Ref<engine::SceneObject>> robpoints;  // escape points
    std::vector<engine::Ref<pedestwalk>> victims;            // candidate victims, one chosen at random
    engine::Ref<engine::SceneObject> shoulder;               // where the carried victim sits
    engine::Ref<engine::ParticleEffect> grin;                // played while carrying
    engine::Ref<engine::Image> HP;                           // 1 full; its parent is the bar
    engine::Ref<engine::ParticleEffect> money;               // played when caught
    engine::Ref<engine::SceneObject> nextkidnapper;          // shown 8 s after the capture, optional

    // ---- State -------------------------------------------------------------------------------------
    engine::Vec3 target;                     // the escape point run to
    int j = 0;                               // the chosen victim
    engine::Ref<engine::SceneObject> parent;   // the victim's parent before it was chosen
    bool kidnapped = false;                  // the victim is carried
    bool dead = false;                       // caught
    engine::Ref<engine::SceneObject> player;   // the officer who caught him

    float resistance() const override;

    // Delayed calls.
    void checkagain();
    void victim();
    void goup();
    void next();

    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    static void describe(engine::TypeBuilder<Kidnapper>& t);

private:
    engine::SceneObject* victimObject() const;
    void choosetarget();
    void runto(const engine::Vec3& point);
    void pickup(engine::SceneObject& v);
    void release(engine::SceneObject& v);
    void caught(policemain& officer);

    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<engine::Animator> animator_;
};

}  // namespace game
