// An armed criminal on foot: a member of a gang wave, a bank robber, a gangster on the street, the
// shore gangsters of the jet-ski chase, the plane mission's targets and a limousine's guards, each
// chosen by designer flags. It senses the officer, a hired gunman or the jet ski, shoots, strafes,
// swings a bat or throws a fire bottle; bullets and the katana hurt it; its death pays money and rank
// progress to whoever killed it, and a wave member goes back into its gang's container for the next
// wave.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/core/Vec3.hpp"
#include "game/common/Combat.hpp"
#include "game/common/Strikeable.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Animator;
class Image;
class NavMeshAgent;
class ParticleEffect;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

class gunman;
class policemain;

class enemyonfoot : public engine::Component, public Strikeable, public Opponent {
public:
    game::LevelLoader levelLoader{this};

    // ---- Behaviour flags (designer values; several may be combined) ----------------------------------
    bool wave = false;        // a gang zone's member: chases `player`, counts to the zone, is reused
    bool walk = false;        // strafes while shooting ("walkshoot" instead of "walk")
    bool bankrobber = false;  // runs between the robber points and shoots running ("runshoot")
    bool coldhit = false;     // a bat: never shoots
    bool molotov = false;     // throws a fire bottle when the officer is near
    bool ski = false;         // shoots at the jet ski
    bool plane = false;       // the plane mission counts its death
    bool guard = false;       // guards `limo`, which escapes at its death
    bool bank = false;        // its death always gives rank progress
    bool forswat = false;     // hired gunmen leave it alone

    // ---- Designer references -------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> gun;          // its first particle effect is the muzzle: the bullets
    engine::Ref<engine::Image> health;             // 1 full; its parent is the health bar, shown after hits
    std::string white = "white";                   // the material of the hit flash
    std::vector<engine::Ref<engine::SceneObject>> money;  // bills (moneydrop) that burst out at its death
    std::vector<engine::Ref<engine::SceneObject>> robberpoints;  // a bank robber's three run points
    engine::Ref<PlaneChase> policeplane;           // the plane mission, for its targets
    engine::Ref<engine::SceneObject> player;       // the officer; unset: the main camera's follow target
    engine::Ref<engine::ParticleEffect> cocktail;  // the thrown fire bottle
    engine::Ref<engine::SceneObject> limo;         // the guarded limousine

    // ---- State -----------------------------------------------------------------------------------------
    bool dead = false;
    bool shoot = false;                        // shooting at `police`
    engine::Ref<engine::SceneObject> police;   // the target: the officer, a gunman or the jet ski
    engine::Ref<engine::SkinnedMeshRenderer> skin;     // the target's body; shooting stops once it is hidden
    bool onewalk = false;                      // a strafe direction is chosen (for 3 s)
    engine::Vec2 walkpos;                      // the strafe direction (x, z)
    bool deadon = false;                       // the body is shrinking away
    engine::Ref<engine::SkinnedMeshRenderer> skinned;  // its own body, taken on the first frame
    std::string fmat;                          // its body's own material
    bool oneswat = false;                      // engaged with a gunman
    engine::Vec3 target;                       // the robber point it runs to
    engine::Ref<engine::SceneObject> fparent;  // a wave member's container, with its place in it:
    engine::Vec3 fscale{1.0f, 1.0f, 1.0f};
    engine::Vec3 fpos;
    bool gothit = false;                       // a grenade or sniper hit landed in the last 0.3 s

    // ---- Operations ----------------------------------------------------------------------------------
    // The officer's katana lands (his strike clip): 1.0 of its health.
    void katanakill();
    void strike() override { katanakill(); }
    bool isdead() const override { return dead; }
    // Clip events: the bat's blow lands on the officer (0.09 of his health); the bottle leaves the hand.
    void policehit();
    void throwmolotov();
    // Delayed calls.
    void shooton();
    void walkchange();
    void offh();
    void bulchange();
    void hitoff();
    void offground();
    void offhit();

    void start() override;
    void onEnable() override;
    void fixedUpdate() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onParticleCollision(engine::SceneObject& emitter) override;

    static void describe(engine::TypeBuilder<enemyonfoot>& t);

private:
    // Who a death is credited to, with what it pays.
    enum class Credit { Officer, Gunman, JetSki, Katana };

    engine::Animator* animator() const;
    const char* shootingflag() const { return walk ? "walkshoot" : "walk"; }
    void setflag(const char* name, bool on);
    void stopgun();
    void takeaim(engine::SceneObject& at);
    void turntowards(const engine::Vec3& point, float factor);
    void runtonextpoint();
    void hurt(float amount, bool shake);
    void shakecamera();
    bool killed(Credit credit, engine::SceneObject* by);
    void paycredit(policemain* officer, int amount);
    void countwave();
    void guarddown();
    void shrink();

    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::ParticleEffect> muzzle_;
    engine::Ref<GuardedCar> limocar_;
};

}  // namespace game
