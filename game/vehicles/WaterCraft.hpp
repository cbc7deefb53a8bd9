// What the boat and the jet-ski missions share: the police craft the officer rides (PoliceCraft), the
// fleeing craft that drive the water waypoints and are rammed or shot (FleeingCraft), and the shore pad
// that boards him and, as its child, the return zone that lets him out and starts the pad's rest
// (CraftPad). policeboat/boat/boaton and policejetski/jetski/jetskion fill in their own numbers and
// steps.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/city/points.hpp"
#include "game/city/seacheck.hpp"
#include "game/player/VehicleMode.hpp"
#include "game/state/LevelLoader.hpp"
#include "game/vehicles/PoliceVehicle.hpp"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class policemain;

// ---- The police craft ------------------------------------------------------------------------------------

class PoliceCraft : public PoliceVehicle {
public:
    LevelLoader levelLoader{this};

    // ---- Scene references (and `police`, `health`, `expl`) -----------------------------------------
    std::vector<engine::Ref<engine::ParticleEffect>> siren;  // played while ridden
    engine::Ref<engine::SceneObject> getoutp;  // the return zone (or what leads to it), shown once a chase is won
    engine::Ref<engine::SceneObject> arrowp;   // a guide arrow on the craft that points at getoutp

    // ---- State -------------------------------------------------------------------------------------
    engine::Vec3 policestartpos;  // where the officer stood when he boarded
    int i = 0;                    // fleeing craft destroyed that brought on another one
    bool arrowgo = false;         // the guide arrow is active

    std::array<engine::Ref<engine::SceneObject>, 2> frontWheels() const override { return {}; }

    // The chase is won: the way back is shown and the arrow points at it.
    void showwayback();

    void Loadrank() { levelLoader.load(Key::rank); }

    void update() override;

protected:
    struct Kind {
        Vehicle vehicle;
        float mgDamage;  // of its health, per machine-gun particle
    };
    explicit PoliceCraft(Kind kind) : PoliceVehicle(kind.mgDamage), kind_(kind) {}

    template <class T> static void describeCraft(engine::TypeBuilder<T>& t) {
        t.field("police", &T::police).field("siren", &T::siren).field("getoutp", &T::getoutp)
            .field("arrowp", &T::arrowp).field("health", &T::health).field("expl", &T::expl)
            .state("policestartpos", &T::policestartpos).state("i", &T::i).state("arrowgo", &T::arrowgo)
            .op("getout", &T::getout).op("replay", &T::replay).op("showad", &T::showad).op("offh", &T::offh)
            .op("Loadrank", &T::Loadrank);
    }

    // The officer's side of boarding, shared by both craft: where he stood, the vehicle mode, the city's
    // close button hidden, his fight and figure put away, his body out of the physics; the craft made
    // dynamic, upright and held at the surface. Null when the scene has no officer.
    policemain* seatOfficer();
    // The reverse, with the officer set down at `at`; null when there is no officer.
    policemain* unseatOfficer(const engine::Vec3& at);
    void playSirens(bool on);
    void moveBy(const engine::Vec3& offset);

private:
    Kind kind_;
};

// ---- A fleeing craft -------------------------------------------------------------------------------------

class FleeingCraft : public engine::Component {
public:
    static constexpr float kArrive = 2.0f;     // metres from the waypoint: choose the next one
    static constexpr float kTurnRate = 8.0f;   // per second, towards the waypoint
    static constexpr float kShrinkRate = 10.0f;  // scale units per second once burnt out

    LevelLoader levelLoader{this};

    // ---- Designer values and scene references ---------------------------------------------------
    engine::Ref<points> gopoint;              // the waypoint it drives to; the first set in the scene
    engine::Ref<engine::Image> health;        // 1 when new; its parent is the health bar's container
    std::string black;                        // the burnt material
    engine::Ref<engine::ParticleEffect> explo;  // explosion
    engine::Ref<engine::ParticleEffect> hitpo;  // hit sparks
    std::vector<engine::Ref<engine::SceneObject>> money;  // bills, inactive until it dies

    // ---- State -------------------------------------------------------------------------------------
    engine::Ref<points> lastpoint;            // the waypoint it came from
    bool dead = false;
    bool deadon = false;                      // shrinking away
    bool gunshoot = false;                    // it fires at the police craft
    engine::Ref<engine::SceneObject> police;  // the police craft (the camera's target for it)
    engine::Ref<policemain> officer;          // "policemain": the officer

    // Chooses the next waypoint as the street cars do.
    void dirfind();
    void offg() { deadon = true; }
    void offh();
    void LoadMoney() { levelLoader.load(Key::money); }
    void SaveMoney() { levelLoader.save(Key::money); }

    void start() override;
    void fixedUpdate() override;
    void update() override;

protected:
    struct Kind {
        Vehicle chasedBy;     // whose camera target `police` is
        float acceleration;   // m/s² along its forward axis (negative: it drives stern first)
        int pay;              // money per craft destroyed
    };
    explicit FleeingCraft(Kind kind) : kind_(kind) {}

    template <class T> static void describeFleeing(engine::TypeBuilder<T>& t) {
        t.field("gopoint", &T::gopoint).field("health", &T::health).field("black", &T::black)
            .field("explo", &T::explo).field("hitpo", &T::hitpo).field("money", &T::money)
            .state("lastpoint", &T::lastpoint).state("dead", &T::dead).state("deadon", &T::deadon)
            .state("gunshoot", &T::gunshoot).state("police", &T::police).state("policemain", &T::officer)
            .op("dirfind", &T::dirfind).op("expl", &T::expl).op("offg", &T::offg).op("offh", &T::offh)
            .op("showad", &T::showad).op("LoadMoney", &T::LoadMoney).op("SaveMoney", &T::SaveMoney);
    }

    virtual void expl() = 0;
    virtual void showad() = 0;

    // One hit: the bar shown, `damage` taken, sparks, the camera's punch; true when it killed the craft,
    // which then burns, pays, releases its bills and schedules its explosion and shrinking.
    bool hit(float damage);
    // The explosion's common part: thrown off the police car (the camera's target1), the effect played.
    void blowup();
    // After the explosion: the next craft of its group, or false when the group has none to give (or it
    // lies in none), which ends the chase.
    bool bringnext();

private:
    Kind kind_;
    bool warnedWaypoint_ = false;
};

// ---- The shore pad and its return zone -------------------------------------------------------------------

class CraftPad : public engine::Component {
public:
    engine::Ref<engine::Text> timer;           // the seconds left of the pad's rest
    engine::Ref<engine::SceneObject> timerc;   // holds `timer`; shown while the officer stands on a resting pad
    engine::Ref<game::seacheck> seacheck;      // the group of fleeing craft
    bool wait = false;                         // resting
    engine::Ref<engine::SceneObject> police;   // the officer, set on boarding

    // The rest's countdown, from the pad's own start value down to 0, one a second.
    engine::Routine Fade();
    // The pad this return zone belongs to: its parent's pad; null for a pad itself.
    CraftPad* parentpad() const;

    void onTriggerExit(engine::Collider& other) override;

protected:
    explicit CraftPad(int restSeconds) : restSeconds_(restSeconds) {}

    template <class T> static void describePad(engine::TypeBuilder<T>& t) {
        t.field("timer", &T::timer).field("timerc", &T::timerc).field("seacheck", &T::seacheck)
            .state("wait", &T::wait).state("police", &T::police);
    }

    // The officer's body (not a trigger volume, tagged "police") came on the pad.
    static bool isOfficer(const engine::Collider& other);
    // A return zone reached: the pad rests (its countdown runs on the pad, so that hiding the zone
    // cannot cut it short) and the craft lets the officer out.
    void returned(Drivable& craft, const char* placement);

private:
    int restSeconds_;
};

}  // namespace game
