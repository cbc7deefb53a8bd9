// The plane mission: a trip out to a gang and back. The officer boards the police plane at a pad
// (planeon) while he carries nobody, flies it with the guide arrow to a landing zone (a planeon with a
// `pos`), which sets him down and parks the plane; once he has killed the gang (policeplane counts,
// PlaneChase) the way home opens, and landing at home ends the trip. The topmost planeon of the
// hierarchy, the root, keeps the rest's countdown and the count of boardings.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"
#include "game/common/Combat.hpp"
#include "game/common/Drivable.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class ParticleEffect;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class policeplane : public engine::Component, public Drivable, public PlaneChase {
public:
    static constexpr float kBack = 2.0f;  // the officer lands this far along -z of his set-down point

    LevelLoader levelLoader{this};

    // ---- Designer values and scene references ---------------------------------------------------
    engine::Ref<engine::SceneObject> police;                 // the officer
    std::vector<engine::Ref<engine::ParticleEffect>> siren;  // its lights, played in flight
    engine::Ref<engine::SceneObject> gotop;                  // the outward destination
    engine::Ref<engine::SceneObject> getoutp;                // the home destination
    engine::Ref<engine::SceneObject> arrowp;                 // the guide arrow on the plane
    int numtokill = 0;                                       // kills the destination asks for
    engine::Ref<engine::SceneObject> getoutzone;             // the way back, shown once they are down

    // ---- State -------------------------------------------------------------------------------------
    engine::Vec3 policestartpos;  // where the officer is put when he gets out
    engine::Vec3 fpos;            // where the plane is parked when he gets out
    bool arrowgo = false;
    int goin = 0;                 // leg of the trip: 1 outward, 2 homeward, 0 at home
    engine::Quat quaternion = engine::Quat::identity();  // the arrow's last direction
    int killed = 0;               // gang members killed on this leg
    bool one = false;             // getoutzone has been shown for this leg

    void getonplane();
    void getout() override;
    std::array<engine::Ref<engine::SceneObject>, 2> frontWheels() const override { return {}; }
    void targetkilled() override { ++killed; }
    void Loadrank() { levelLoader.load(Key::rank); }

    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<policeplane>& t);

private:
    void playLights(bool on);
};

class planeon : public engine::Component {
public:
    static constexpr int kRest = 60;       // seconds the root's countdown starts from
    static constexpr float kParkAhead = 17.0f;  // the plane is parked this far along +z of the zone

    engine::Ref<game::policeplane> policeplane;
    engine::Ref<engine::Text> timer;          // (root) the seconds left of the rest
    engine::Ref<engine::SceneObject> timerc;  // holds `timer`; shown while the officer stands on a resting pad
    engine::Ref<engine::SceneObject> pos;     // (landing zone) where the officer is set down
    engine::Ref<engine::SceneObject> island;  // shown on boarding, hidden on landing (a zone without one hides the root's)
    std::vector<engine::Ref<engine::SceneObject>> gang;  // (boarding pad) the gang groups, one per trip
    int i = 0;           // (root) boardings so far; (boarding pad) the gang group to place

    bool wait = false;   // (root) resting
    bool one = false;    // (root) its countdown has begun
    engine::Ref<engine::SceneObject> police;  // the officer, set on boarding

    // The topmost planeon above this one (itself for the root).
    planeon& root();
    void startco();
    engine::Routine Fade();

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<planeon>& t);

private:
    void board(engine::SceneObject& officer);
    void land(game::policeplane& plane);
    engine::SceneObject* restLabel();
    bool warnedGang_ = false;
};

}  // namespace game
