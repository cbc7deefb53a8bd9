// The player's police officer: the hub of play. Holds the shared state of play that other components
// read and set (the stack of detainees and its capacity, the rank target, the selected police car,
// the walking speed, the weapons, the vehicle mode) and the scene's references for all of it; its
// behaviour lives in its parts under game/player/officer (rank bar, guide arrow, video offers,
// weapons and fights, health, contacts), the vehicle mode in VehicleMode. Its operations are what buttons, clip events, delayed
// calls and other components call by name, so they stay here and hand over to the parts.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"
#include "game/common/Drivable.hpp"
#include "game/common/RankFollowers.hpp"
#include "game/common/Strikeable.hpp"
#include "game/player/officer/GuideArrow.hpp"
#include "game/player/officer/OfficerContacts.hpp"
#include "game/player/officer/OfficerHealth.hpp"
#include "game/player/officer/OfficerWeapons.hpp"
#include "game/player/officer/RankBar.hpp"
#include "game/player/officer/VideoOffers.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Image;
class OffscreenIndicator;
class ParticleEffect;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class JoystickCore;
class cameramovement;

class policemain : public engine::Component {
public:
    game::LevelLoader levelLoader{this};

    // ---- Designer values -------------------------------------------------------------------------
    int capacity = 3;  // detainees the stack holds (one more can land while a criminal is in the air)

    // ---- Scene references ------------------------------------------------------------------------
    engine::Ref<engine::Text> moneycounter;     // the money counter's label
    engine::Ref<engine::Image> ranking;         // the rank bar (fill 0..1)
    engine::Ref<engine::SceneObject> arrow;     // the guide arrow
    engine::Ref<engine::SceneObject> carparent; // children 0..3: the four police cars
    engine::Ref<engine::SceneObject> cargetout; // shown from rank 2 on
    engine::Ref<engine::SceneObject> minigunrw; // the minigun reward, shown from rank 5 on
    engine::Ref<engine::SceneObject> point1;    // officer respawn, region one
    engine::Ref<engine::SceneObject> point2;    // officer respawn, region two
    engine::Ref<engine::SceneObject> carpoint1; // car respawn, region one
    engine::Ref<engine::SceneObject> carpoint2; // car respawn, region two
    engine::Ref<engine::SceneObject> basepoint; // the station point the arrow can show
    engine::Ref<engine::SceneObject> ammopoint; // the weapon shop point the arrow can show
    std::vector<engine::Ref<engine::OffscreenIndicator>> targets;  // indicators on tutorial targets
    engine::Ref<engine::SceneObject> walkbutton;  // the double-speed prompt
    engine::Ref<engine::SceneObject> fadeRV;      // reward offer: children 0,1 money; 3 countdown label; 4,5 katana
    engine::Ref<engine::SceneObject> moneycase;   // the money case a destroyed vehicle drops
    engine::Ref<engine::SceneObject> followtut;   // hint shown on touching a barrier
    engine::Ref<engine::ParticleEffect> batonhit;
    engine::Ref<engine::ParticleEffect> thiefmoney;
    engine::Ref<engine::ParticleEffect> maxhit;
    std::vector<engine::Ref<engine::ParticleEffect>> thugemoji;  // 0,1 arrest emojis; 2 the stack-full emoji
    engine::Ref<engine::SceneObject> detainpoint;  // where detainees stack; its parent's child 4 holds them
    engine::Ref<engine::ParticleEffect> detainscore;
    engine::Ref<engine::ParticleEffect> susScore;
    // Components the officer calls; unset in a scene without them (a scene names the object, which
    // must carry one).
    engine::Ref<GangSelector> gangselect;   // the gang-wave selector, told at rank 5
    engine::Ref<TrafficSelector> carcheck;  // the chase-car selector, told at rank 5
    engine::Ref<JoystickCore> joystick;     // joystickmovement: told the car on each selection
    engine::Ref<JoystickCore> joystick1;    // joystickmovement1 (car only), likewise
    engine::Ref<engine::SceneObject> baton;       // arrest tools, one shown per arrest
    engine::Ref<engine::SceneObject> taser;       // has a particle effect in its children

    // Combat references.
    engine::Ref<engine::SceneObject> pistolgun;
    engine::Ref<engine::SceneObject> assaultgun;
    engine::Ref<engine::SceneObject> shotgun;
    engine::Ref<engine::SceneObject> minigun;
    engine::Ref<engine::SceneObject> desert;
    engine::Ref<engine::SceneObject> rifle;
    engine::Ref<engine::SceneObject> shotgun1;
    engine::Ref<engine::SceneObject> grenade;
    engine::Ref<engine::SceneObject> snipe;
    engine::Ref<engine::SceneObject> rocket;
    engine::Ref<engine::SceneObject> katana;
    engine::Ref<engine::SceneObject> bluster;
    engine::Ref<engine::ParticleEffect> grenadethrow;
    engine::Ref<engine::ParticleEffect> snipebullet;
    engine::Ref<engine::ParticleEffect> rocketpar;
    engine::Ref<engine::Image> health;  // fill 1 = full; its parent is the health display
    engine::Ref<engine::ParticleEffect> swordFX;
    engine::Ref<engine::ParticleEffect> minigunenab;

    // ---- State of play (set by code) -------------------------------------------------------------
    int money = 0;          // the number the counter shows; counts up towards the saved money
    int detainee = 0;       // detainees on the stack
    bool carry = false;     // carrying detainees
    float ranks = 0.0f;     // rank bar target, in bars (1 = one full bar)
    bool rankcheck = false; // true for 0.5 s after the rank text and car were refreshed
    float speed = 0.055f;   // walking speed factor the joystick uses
    double walktime = 0.0;  // game time after which the double-speed prompt may show again
    double fadervtime = 0.0;// game time after which the reward offer may show again
    bool onefade = false;   // the reward offer was pressed: no more offers this scene
    bool katanarv = false;  // the visible offer grants the katana
    bool moneyrv = false;   // the visible offer grants money
    bool arrowshow = false; // the arrow faces looktran
    engine::Ref<engine::SceneObject> looktran;
    bool carshow = false;   // the arrow faces the car
    engine::Ref<engine::SceneObject> car;  // the selected police car
    engine::Vec3 spos;      // start place + 2 forward: where the arrow points when the stack is full
    engine::Vec3 moneydroppos;  // where a destroyed vehicle dropped its money case
    engine::Ref<engine::SceneObject> swat;  // the SWAT officer currently dispatched

    // Combat state: held flags (the weapon owned), shown flags (out and firing); which is which, and
    // their priority, in officer/WeaponTable.
    bool pistolhold = false, assaulthold = false, shotgunhold = false, minigunhold = false;
    bool deserthold = false, riflehold = false, shotgun1hold = false, grenadehold = false;
    bool snipehold = false, rockethold = false, katanahold = false, blusterhold = false;
    bool pistol = false, assault = false, shotgunn = false, desertb = false, rifleb = false;
    bool shotgun1b = false, grenadeb = false, snipeb = false, rocketb = false, katanab = false;
    bool blusterb = false;
    bool oneshot = false;  // a weapon is out and firing: blocks arrests and the joystick's turning
    bool dead = false;
    engine::Ref<engine::SceneObject> enemy;        // the gang member being fought
    engine::Ref<Strikeable> enemykatana;  // the gang member being struck with the katana
    engine::Ref<Strikeable> riotppl;      // the rioter last touched

    // ---- Vehicle mode: set by VehicleMode::board and leave only ---------------------------------------
    bool cardrive() const { return cardrive_; }
    bool boatdrive() const { return boatdrive_; }
    bool jetskidrive() const { return jetskidrive_; }
    bool helifly() const { return helifly_; }
    bool helifly1() const { return helifly1_; }
    bool planefly() const { return planefly_; }
    bool nowalk() const { return nowalk_; }  // inside a vehicle: the joystick does not walk the officer

    // ---- Operations --------------------------------------------------------------------------------
    // Driving: the selected car lets the officer out. On foot: the arrow points at the car.
    void getoutcar();
    // Shows the arrow and keeps it on the station point.
    void showbase();
    // Shows the arrow on the weapon shop; at rank 4 also enables every indicator in targets.
    void showammo();
    // Hides the arrow and stops it following anything.
    void noarrow();
    // Shows the money case at moneydroppos (on the ground) for 15 s.
    void moneydrop();
    void moneydropoff();
    // The walk button: offers the double-speed video and restarts the interstitial cooldown.
    void doublespeed();
    // Double-speed reward: speed 0.08 for 120 s, then 0.05.
    void doublespeed1();
    void offwalk();
    void downspeed();
    // The reward offer's button: offers the money or katana video and ends all offers this scene.
    void rvfade();
    // Money offer reward: +500 saved money.
    void moneyclaim();
    // Katana offer reward: the katana becomes the held weapon (a granted minigun keeps priority).
    void katanaclaim();
    // Refreshes the car selection from the saved rank and car, then raises rankcheck for 0.5 s.
    void ranktext();
    void rankoff();
    void showinter();
    void offfoltut();

    // Held-weapon flags from the saved "gunpick" (0..5; other values leave the flags alone).
    void activechecks();
    // Stops fighting: the held weapon's fire stops and its object is hidden; the camera stops tilting.
    void enemyexit();
    // The gang member he fought fell to his fire or his katana: stops fighting and heals 0.02; an
    // interstitial follows 2 s later unless he has taken a new enemy.
    void donegang();
    void showintergang();
    // A rioter's blow: 0.05 of his health.
    void riotdamage();
    void hoff();
    // Reloads the current scene (3 s after his death).
    void replay();
    // Strike-clip event: puts the arrest tool (taser or baton) away.
    void batonoff();
    // Strike-clip events: the rioter last touched takes the blow; the katana's victim falls; its flash.
    void riothit();
    void killenemy();
    void katanaFX();

    // Single-key persistence on the own record.
    void Loadrank();
    void Saverank();
    void LoadMoney();
    void SaveMoney();
    void LoadDie();
    void Loadcar();
    void Loadcarshopbut();
    void Loadbase();
    void Loadgun();

    // ---- Asked by other components -------------------------------------------------------------------
    // May he arrest a criminal he runs into now: not firing, and a place left on the stack.
    bool canArrest() const { return !oneshot && detainee < capacity; }
    // The selected car as a vehicle he can get out of, if it is one.
    Drivable* drivable() const { return rankBar_.drivable(); }
    // The main camera's follow camera, if there is one.
    cameramovement* followcamera() const;
    // Everything that hurts him (bullets, rioters, a gang member's bat) lowers his health here; an
    // empty bar is his death. Nothing hurts or heals him once he is dead.
    void damage(float amount) { health_.damage(amount); }

    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionStay(const engine::Collision& collision) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onParticleCollision(engine::SceneObject& emitter) override;

    static void describe(engine::TypeBuilder<policemain>& t);

private:
    friend class VehicleMode;

    engine::Routine moneycheck();
    void placeatrespawn();

    RankBar rankBar_{*this};
    GuideArrow guideArrow_{*this};
    VideoOffers videoOffers_{*this};
    OfficerHealth health_{*this};
    OfficerWeapons weapons_{*this, health_};
    OfficerContacts contacts_{*this, weapons_, health_};
    bool cardrive_ = false, boatdrive_ = false, jetskidrive_ = false;
    bool helifly_ = false, helifly1_ = false, planefly_ = false;
    bool nowalk_ = false;
};

}  // namespace game
