// A police helicopter: the chase helicopter, whose guns shoot the fleeing cars flagged as its targets
// while they drive below it, or the SWAT helicopter, which lowers one SWAT officer at each drop zone it
// hovers over and ends its flight five seconds after the fourth has landed. The officer flies it with
// the joystick at a fixed height; the flight ends with the helicopter and the officer back where they
// were.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"
#include "game/common/ChaseHelicopter.hpp"
#include "game/common/HelicopterLaunch.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Light;
class ParticleEffect;
class SceneObject;
}  // namespace engine

namespace game {

class policemain;
class seacheck;
class swatdispatch;

class policeheli : public engine::Component, public ChaseHelicopter, public HelicopterLaunch {
public:
    static constexpr float kFlightHeight = 12.0f;  // metres: it flies level at this height
    static constexpr float kDimmed = 0.3f;         // the scene light's intensity during a chase
    static constexpr float kDaylight = 0.9f;
    static constexpr int kDrops = 4;               // officers landed before a SWAT flight ends
    static constexpr float kSwatGetOut = 5.0f;     // seconds from the last landing to the flight's end
    static constexpr float kEmptyGetOut = 1.0f;    // seconds: a chase without a target ends like a won one

    LevelLoader levelLoader{this};

    // ---- Designer values -------------------------------------------------------------------------
    bool dispatch = false;  // the SWAT helicopter
    engine::Ref<engine::SceneObject> police;                       // the officer
    std::vector<engine::Ref<engine::ParticleEffect>> bulletshoot;  // the guns (chase helicopter)
    std::vector<engine::Ref<engine::SceneObject>> rotates;         // rotors, each with a Spinner
    engine::Ref<engine::Light> light;                              // dimmed during a chase
    engine::Ref<seacheck> carheli;                                 // its targets (chase helicopter)
    std::vector<engine::Ref<swatdispatch>> swats;                  // SWAT officers carried, inactive
    engine::Ref<seacheck> gangonstreets;                           // the street gangs (SWAT helicopter)

    // ---- State -------------------------------------------------------------------------------------
    engine::Vec3 policestartpos;  // where the officer stood when he boarded
    engine::Vec3 helistartp;      // its parking place, from its first frame
    bool onheli = false;          // boarded once; never cleared
    int i = 0;                    // targets destroyed in this chase (counted by the targets)
    bool inair = false;           // an officer is on his way down or up
    int swatnum = 0;              // officers landed in this flight: the next one to lower
    engine::Ref<engine::SceneObject> colobj;  // the drop zone being served

    // Chase flight: the officer boards and the next target sets out; getout puts both back.
    void getonheli() override;
    void getout() override;
    // SWAT flight: the officer boards and the next street gang comes out; getout1 (the delayed call
    // "getout1") puts everything back, the officers and the drop zones of this flight included.
    void getonheli1() override;
    void getout1();
    // A SWAT officer has landed: after the fourth the flight ends 5 s later.
    void swatcheck();
    // Told by the SWAT officer being lowered: he is on the ground (counted, his zone used up for this
    // flight), or he is back in the cabin.
    void landed();
    void backincabin() { inair = false; }

    int targetsbrought() const override { return i; }
    void broughttarget() override { ++i; }
    void resettargets() override { i = 0; }
    void Loadrank() { levelLoader.load(Key::rank); }

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<policeheli>& t);

private:
    // Steps shared by both boardings and both ends (the flag, camera mode and traffic differ).
    void takeoff(policemain& cop, bool swat);
    void land(policemain& cop);
    void guns(bool on);
    policemain* officer() const;

    std::vector<engine::Ref<engine::SceneObject>> usedZones_;  // retagged in this flight
};

}  // namespace game
