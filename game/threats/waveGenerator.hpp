// A gang zone: walking or driving in starts a ten-second countdown, then a banner announces the wave,
// the officer is put on foot, a barrier closes the zone and the gang attacks with the members of the
// zone's three containers (shooters, bats, fire bottles), more with every wave won. Killing them all
// wins the wave: the stored wave number rises and the next countdown starts nine seconds later.
// Leaving before the fight, or the quit button, gives up.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

class waveGenerator : public engine::Component {
public:
    game::LevelLoader levelLoader{this};

    // ---- Designer references -------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> warmEnemy;   // children: the shooters, used by index
    engine::Ref<engine::SceneObject> coldEnemy;   // children: the bats
    engine::Ref<engine::SceneObject> throwEnemy;  // children: the fire-bottle throwers
    engine::Ref<engine::Text> timer;              // the countdown; its parent is the countdown panel
    engine::Ref<engine::Text> wavenumber;         // the banner's text; its parent is the banner
    engine::Ref<engine::SceneObject> topwave;     // the wave indicator shown while a wave is fought
    engine::Ref<engine::Text> topwavenumber;
    engine::Ref<engine::Text> casulties;          // "killed/total"
    engine::Ref<engine::Slider> deads;            // the wave's kill progress, 0..1
    engine::Ref<engine::SceneObject> block;       // the barrier that closes the zone during a wave
    engine::Ref<engine::SceneObject> quitbut;     // bound to quitwave

    // ---- State -----------------------------------------------------------------------------------------
    bool onwave = false;           // a countdown or a wave is under way (or the pause after a win)
    bool wavebanner = false;       // the banner is showing
    bool wavebannerscale = false;  // it has grown to full size and shrinks
    int killed = 0;
    int total = 0;
    engine::Ref<engine::SceneObject> player;  // the officer, when he came in on foot
    engine::Ref<engine::SceneObject> car;     // the police car, when he came in driving

    // Members for each stored wave number: shooters, bats, throwers (wave 15 and on: the last row).
    struct Wave {
        int shooters, melee, throwers;
    };
    static Wave wavesize(int wave);

    // The quit button, and leaving the zone before the fight: everything back as before the entry.
    void quitwave();
    // A member of the zone died (through its root's wavekilled).
    void updatecasulties();
    // Shows the stored wave's members and counts them.
    void sendWave();
    // Delayed calls: the next countdown 9 s after a win; the wave indicator goes 1 s after it.
    void wavecounter();
    void offtop();

    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<waveGenerator>& t);

private:
    engine::Routine Wavecount();
    void startcountdown();
    // A countdown, the banner or a fight is under way (not the pause after a win).
    bool waverunning() const;
    void banner();
    void showcontainers(bool on);
    void showcars();
    void showcasulties();

    engine::RoutineHandle countdown_;
};

}  // namespace game
