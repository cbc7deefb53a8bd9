// An armed ally on foot: a gunman hired at a station or a SWAT officer dropped by the SWAT call. It
// walks from one gang member of its list to the next, and whenever a member is inside its sensing
// volume it stops, turns to it and fires its revolver (bullets the members count, 0.15 each). A hired
// gunman leaves once its list is done; a SWAT officer goes back to its base between targets and starts
// the list again.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"
#include "game/common/Combat.hpp"

namespace engine {
class Animator;
class NavMeshAgent;
class ParticleEffect;
}  // namespace engine

namespace game {

class enemyonfoot;

class gunman : public engine::Component {
public:
    // ---- Designer values -------------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> revolver;     // its first particle effect is the muzzle
    std::vector<engine::Ref<enemyonfoot>> gang;  // the members it hunts, in order
    bool swat = false;                           // a SWAT officer, sent by its dispatch

    // ---- State -------------------------------------------------------------------------------------------
    int i = 0;                                 // the next member of the list
    engine::Ref<engine::SceneObject> target;   // the member it walks to
    bool move = false;                         // walking to `target`
    bool getbackm = false;                     // looking for the next target (SWAT: back at base first)
    bool oneshot = false;                      // engaged with `enemy`: a shot is scheduled or on
    engine::Ref<enemyonfoot> enemy;            // the member it shoots at
    engine::Vec3 basep;                        // where it stood on its first frame

    // Ends the engagement; the next target follows a second later unless a new enemy comes.
    void donegang();
    // A SWAT officer's next member of the list (its dispatch starts it).
    void gangselect1();
    // Delayed calls.
    void shoot();
    void checkagain();

    void start() override;
    void update() override;
    void onTriggerStay(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<gunman>& t);

private:
    // A hired gunman's next member still standing in its place.
    void gangselect();
    void setflag(const char* name, bool on);
    bool reached(const engine::Vec3& point) const;

    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::ParticleEffect> muzzle_;
    engine::Ref<SwatDispatch> dispatch_;
};

}  // namespace game
