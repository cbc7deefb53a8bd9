// The jet-ski mission, the boat's with its own numbers: the police jet ski (policejetski) fires its
// three guns at whatever it closes on and is left through its return zone; the fleeing jet skis
// (jetski) drive bow first and fire back, three a ride; the pad (jetskion) is a chase pad, a gang-hunt
// pad that opens the shore gangs in two sets of four and then turns into a chase pad, or a helicopter
// pad. The gang members its guns kill count towards the hunt (JetSkiChase).
#pragma once

#include "game/common/ChaseHelicopter.hpp"
#include "game/common/Combat.hpp"
#include "game/vehicles/WaterCraft.hpp"

namespace game {

class policejetski : public PoliceCraft, public JetSkiChase {
public:
    static constexpr float kMgDamage = 0.05f;  // twenty hits sink it from full health
    static constexpr float kBack = 2.0f;       // the jet ski is left this far along -z of the return zone
    static constexpr float kAhead = 1.0f;      // the officer lands this far along +z of where he boarded
    static constexpr int kGangToWin = 4;       // shore gangsters a hunt asks for

    std::vector<engine::Ref<engine::ParticleEffect>> bulletshoot;  // its guns; particles tagged "policeski"

    bool onski = false;  // the officer rides it
    int gang = 0;        // gang members killed in a gang hunt

    policejetski() : PoliceCraft({Vehicle::JetSki, kMgDamage}) {}

    void getonjetski();
    void getout() override;
    // Plays or stops every gun.
    void guns(bool on);

    void underfire() override { guns(true); }
    void gangkilled() override;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<policejetski>& t);
};

class jetski : public FleeingCraft {
public:
    static constexpr float kAcceleration = 210.0f;  // m/s² along its forward axis
    static constexpr float kRamDamage = 0.1f;       // ten rams
    static constexpr float kGunDamage = 0.15f;      // seven shots
    static constexpr int kPay = 300;
    static constexpr int kBringsOn = 1;             // policejetski.i above this: the ride is won

    engine::Ref<engine::ParticleEffect> bullet;     // its own fire at the police jet ski
    engine::Ref<engine::SceneObject> policejetski;  // the police jet ski that hit it last

    jetski() : FleeingCraft({Vehicle::JetSki, kAcceleration, kPay}) {}

    void expl() override;
    void showad() override;
    void Loadarrow() { levelLoader.load(Key::arrowtut); }
    void Savearrow() { levelLoader.save(Key::arrowtut); }
    void Loadrank() { levelLoader.load(Key::rank); }
    void Saverank() { levelLoader.save(Key::rank); }

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onParticleCollision(engine::SceneObject& emitter) override;

    static void describe(engine::TypeBuilder<jetski>& t);

private:
    void fireBack(engine::Collider& other, bool on);
    void hitBy(game::policejetski& by, float damage, bool gunfire);
    game::policejetski* hunter() const;
};

class jetskion : public CraftPad {
public:
    static constexpr int kRest = 31;    // seconds the countdown starts from
    static constexpr int kRunsOut = 5;  // seacheck.i above this: the group has released its six jet skis
    static constexpr int kGangSet = 4;  // gang groups opened per gang-hunt boarding

    engine::Ref<game::policejetski> policejetski;
    engine::Ref<ChaseHelicopter> policeheli;          // the helicopter a helicopter pad boards
    bool heli = false;                                // a helicopter pad
    std::vector<engine::Ref<engine::SceneObject>> boats;  // two sets of four gang groups
    int boatnum = 0;                                  // gang-hunt boardings so far
    int gamenum = 0;                                  // 1 gang hunt, 0 chase

    jetskion() : CraftPad(kRest) {}

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<jetskion>& t);

private:
    void startFade() { startRoutine(Fade()); }
    static bool riding(const policemain& cop);
    void board(engine::SceneObject& officer);
    // Shows or hides boats[from .. from + 3], skipping entries the scene does not have.
    void showGangs(std::size_t from, bool on);
    bool warnedBoats_ = false;
    bool setDownHere_ = false;  // the ride that set the officer down on the pad started here
};

}  // namespace game
