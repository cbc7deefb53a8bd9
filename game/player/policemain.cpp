/*
 * Ties the officer together: it registers his state, fields and operations by name with the
 * engine, sets him up from the save, and passes frame updates, contacts and operations to the
 * parts that do the work, such as the rank bar, the weapons and the video offers. The parts share
 * state through this object's fields, for example `enemy`, `ranks` and `speed`. Saved values are
 * reached through levelLoader, whose fields are loaded before they are read. start() depends on
 * its order: the car has to be selected before the respawn can place it.
 */
#include "game/player/policemain.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/OffscreenIndicator.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/common/Show.hpp"
#include "game/player/JoystickCore.hpp"
#include "game/player/cameramovement.hpp"
#include "game/services/InterstitialManager.hpp"

namespace game {

namespace {

constexpr float kBaseSpeed = 0.055f;        // walking speed factor with no speed upgrade
// Level 4 gives 0.055 + 4 * 0.003 = 0.067.
constexpr float kSpeedPerUpgrade = 0.003f;  // per saved "speedup" level
constexpr float kAfterDoubleSpeed = 0.05f;
constexpr float kMoneyCaseShown = 15.0f;    // seconds
// About twenty hits empty a full bar; a gang kill gives back 0.02, so it takes three kills to make
// up for one hit.
constexpr float kHit = 0.05f;               // of his health: a bullet or a rioter's blow

}  // namespace

void policemain::describe(engine::TypeBuilder<policemain>& t) {
    // What the headless runner and tools read of the state of play.
    t.state("money", &policemain::money).state("detainee", &policemain::detainee).state("carry", &policemain::carry)
        .state("ranks", &policemain::ranks).state("speed", &policemain::speed)
        .state("rankcheck", &policemain::rankcheck).state("dead", &policemain::dead)
        .state("oneshot", &policemain::oneshot).state("enemy", &policemain::enemy)
        .state("walktime", &policemain::walktime).state("fadervtime", &policemain::fadervtime)
        .state("onefade", &policemain::onefade).state("katanarv", &policemain::katanarv)
        .state("moneyrv", &policemain::moneyrv).state("arrowshow", &policemain::arrowshow)
        .state("carshow", &policemain::carshow).state("spos", &policemain::spos)
        .state("cardrive", &policemain::cardrive_).state("boatdrive", &policemain::boatdrive_)
        .state("jetskidrive", &policemain::jetskidrive_).state("helifly", &policemain::helifly_)
        .state("helifly1", &policemain::helifly1_).state("planefly", &policemain::planefly_)
        .state("nowalk", &policemain::nowalk_);
    // `capacity` is the one field with a limit and a unit here. Several of the references, such as
    // moneycounter, moneycase and swordFX, are tested before use, so leaving one of those unset
    // just turns its effect off.
    t.field("capacity", &policemain::capacity, {.min = 0, .unit = "detainees"})
        .field("moneycounter", &policemain::moneycounter).field("ranking", &policemain::ranking)
        .field("arrow", &policemain::arrow).field("basepoint", &policemain::basepoint)
        .field("ammopoint", &policemain::ammopoint).field("targets", &policemain::targets)
        .field("carparent", &policemain::carparent).field("cargetout", &policemain::cargetout)
        .field("minigunrw", &policemain::minigunrw)
        .field("point1", &policemain::point1).field("point2", &policemain::point2)
        .field("carpoint1", &policemain::carpoint1).field("carpoint2", &policemain::carpoint2)
        .field("walkbutton", &policemain::walkbutton).field("fadeRV", &policemain::fadeRV)
        .field("moneycase", &policemain::moneycase).field("followtut", &policemain::followtut)
        .field("batonhit", &policemain::batonhit).field("thiefmoney", &policemain::thiefmoney)
        .field("maxhit", &policemain::maxhit).field("thugemoji", &policemain::thugemoji)
        .field("detainpoint", &policemain::detainpoint).field("detainscore", &policemain::detainscore)
        .field("susScore", &policemain::susScore)
        .field("gangselect", &policemain::gangselect).field("carcheck", &policemain::carcheck)
        .field("joystick", &policemain::joystick).field("joystick1", &policemain::joystick1)
        .field("baton", &policemain::baton).field("taser", &policemain::taser)
        .field("pistolgun", &policemain::pistolgun).field("assaultgun", &policemain::assaultgun)
        .field("shotgun", &policemain::shotgun).field("minigun", &policemain::minigun)
        .field("desert", &policemain::desert).field("rifle", &policemain::rifle)
        .field("shotgun1", &policemain::shotgun1).field("grenade", &policemain::grenade)
        .field("snipe", &policemain::snipe).field("rocket", &policemain::rocket)
        .field("katana", &policemain::katana).field("bluster", &policemain::bluster)
        .field("grenadethrow", &policemain::grenadethrow).field("snipebullet", &policemain::snipebullet)
        .field("rocketpar", &policemain::rocketpar).field("health", &policemain::health)
        .field("swordFX", &policemain::swordFX).field("minigunenab", &policemain::minigunenab);
    // The delayed calls made with invoke(), such as "offwalk", "downspeed", "rankoff" and
    // "moneydropoff", use the same names as the operations here; a renamed one has to change in
    // both places.
    t.op("getoutcar", &policemain::getoutcar).op("showbase", &policemain::showbase)
        .op("showammo", &policemain::showammo).op("noarrow", &policemain::noarrow)
        .op("moneydrop", &policemain::moneydrop).op("moneydropoff", &policemain::moneydropoff)
        .op("doublespeed", &policemain::doublespeed).op("doublespeed1", &policemain::doublespeed1)
        .op("offwalk", &policemain::offwalk).op("downspeed", &policemain::downspeed)
        .op("rvfade", &policemain::rvfade).op("moneyclaim", &policemain::moneyclaim)
        .op("katanaclaim", &policemain::katanaclaim).op("ranktext", &policemain::ranktext)
        .op("rankoff", &policemain::rankoff).op("showinter", &policemain::showinter)
        .op("offfoltut", &policemain::offfoltut).op("activechecks", &policemain::activechecks)
        .op("enemyexit", &policemain::enemyexit).op("batonoff", &policemain::batonoff)
        .op("riothit", &policemain::riothit).op("killenemy", &policemain::killenemy)
        .op("katanaFX", &policemain::katanaFX).op("donegang", &policemain::donegang)
        .op("showintergang", &policemain::showintergang).op("riotdamage", &policemain::riotdamage)
        .op("hoff", &policemain::hoff).op("replay", &policemain::replay)
        .op("Loadrank", &policemain::Loadrank).op("Saverank", &policemain::Saverank)
        .op("LoadMoney", &policemain::LoadMoney).op("SaveMoney", &policemain::SaveMoney)
        .op("LoadDie", &policemain::LoadDie).op("Loadcar", &policemain::Loadcar)
        .op("Loadcarshopbut", &policemain::Loadcarshopbut).op("Loadbase", &policemain::Loadbase)
        .op("Loadgun", &policemain::Loadgun);
}

// ---- Single-key persistence -------------------------------------------------------------------------

void policemain::Loadrank() { levelLoader.load(Key::rank); }
void policemain::Saverank() { levelLoader.save(Key::rank); }
void policemain::LoadMoney() { levelLoader.LoadMoney(); }
void policemain::SaveMoney() { levelLoader.SaveMoney(); }
// 1 or 2 names the region whose points placeatrespawn() uses; with any other value he starts where
// the scene put him.
void policemain::LoadDie() { levelLoader.load(Key::diedplace); }
void policemain::Loadcar() { levelLoader.load(Key::car); }
void policemain::Loadcarshopbut() { levelLoader.load(Key::carshopbutton); }
void policemain::Loadbase() { levelLoader.load(Key::baseunlock); }
void policemain::Loadgun() { levelLoader.load(Key::gunpick); }

// ---- Start-up and per frame ---------------------------------------------------------------------------

void policemain::start() {
    rankBar_.start();
    activechecks();
    // From rank 2 on this also selects the saved car, which placeatrespawn() below needs in order
    // to move it.
    ranktext();

    LoadMoney();
    // Starting at the saved sum keeps the label from counting up from zero when the scene loads.
    money = levelLoader.money;
    if (moneycounter) moneycounter->setText(std::to_string(money));
    startRoutine(moneycheck());

    Loadrank();
    levelLoader.LoadstarLevel();
    if (levelLoader.rank > 1) show(cargetout, true);
    if (levelLoader.rank == 2) getoutcar();
    if (levelLoader.rank > 4) show(minigunrw, true);

    placeatrespawn();
    // Taken after the respawn has moved him, or it would lie beside the old place. The offset runs
    // along the fixed forward axis, not along his facing.
    spos = object().position() + 2.0f * engine::Vec3::forward();

    Loadrank();
    if (levelLoader.rank > 1) {
        Loadcar();
        rankBar_.selectcar(levelLoader.car);
    }
    Loadcarshopbut();
    levelLoader.LoadSpeed();
    speed = kBaseSpeed + kSpeedPerUpgrade * static_cast<float>(levelLoader.speedup);
}

// After a death in region one or two the officer and his car start at that region's points.
void policemain::placeatrespawn() {
    LoadDie();
    engine::SceneObject* officerpoint = nullptr;
    engine::SceneObject* carpoint = nullptr;
    if (levelLoader.diedplace == 1) {
        officerpoint = point1;
        carpoint = carpoint1;
    } else if (levelLoader.diedplace == 2) {
        officerpoint = point2;
        carpoint = carpoint2;
    }
    if (officerpoint) object().setPosition(officerpoint->position());
    // Below rank 2 no car is selected yet; a region respawn then moves only the officer.
    if (carpoint && car) car->setPosition(carpoint->position());
}

void policemain::update() {
    guideArrow_.update();
    rankBar_.update();
    videoOffers_.update();
    weapons_.face();
}

// Counts the label up to the saved money by one per pass. With 100 saved and `money` at 100 the
// label shows 100 and `money` becomes 101; the next pass finds 100 < 101 and just shows the saved
// sum. `money` therefore comes to rest one above the sum it has reached.
engine::Routine policemain::moneycheck() {
    // After a purchase the label drops to the saved sum at once; it only counts on again once the
    // saved money is back above what was shown.
    for (;;) {
        // Read again on every pass, since rewards such as the 500 of moneyclaim() are added to the
        // saved money and not to `money`; that one takes 500 passes to count, at least a second.
        LoadMoney();
        if (levelLoader.money < money) {
            if (moneycounter) moneycounter->setText(std::to_string(levelLoader.money));
        } else {
            if (moneycounter) moneycounter->setText(std::to_string(money));
            money += 1;
        }
        co_await engine::wait(0.002f);
    }
}

// ---- Operations, each handed to the part that owns it -------------------------------------------------

void policemain::getoutcar() { guideArrow_.getoutcar(); }
void policemain::showbase() { guideArrow_.showpoint(basepoint); }
void policemain::noarrow() { guideArrow_.noarrow(); }

// The indicators are switched on at rank 4 alone; at other ranks only the arrow is pointed. Rank
// is loaded first so the test follows the save.
void policemain::showammo() {
    guideArrow_.showpoint(ammopoint);
    Loadrank();
    if (levelLoader.rank == 4)
        for (engine::OffscreenIndicator* indicator : targets)
            if (indicator) indicator->setEnabled(true);
}

void policemain::ranktext() { rankBar_.ranktext(); }
// Ends the half second opened by RankBar::ranktext. A bar needs 2 s to fill from empty at half a
// bar a second, so the windows of two rises in a row do not overlap.
void policemain::rankoff() { rankcheck = false; }
void policemain::showinter() {
    if (InterstitialManager::Instance) InterstitialManager::Instance->ShowInterstitialAd2();
}

void policemain::doublespeed() { videoOffers_.doublespeed(); }
void policemain::doublespeed1() { videoOffers_.doublespeed1(); }
// Called 15 s after the prompt appears; the next one is due 45 s after it at the earliest, leaving
// at least 30 s without the button.
void policemain::offwalk() { show(walkbutton, false); }
void policemain::downspeed() { speed = kAfterDoubleSpeed; }
void policemain::rvfade() { videoOffers_.rvfade(); }
void policemain::moneyclaim() { videoOffers_.moneyclaim(); }

void policemain::activechecks() { weapons_.activechecks(); }
void policemain::enemyexit() { weapons_.enemyexit(); }
void policemain::katanaclaim() { weapons_.katanaclaim(); }
void policemain::donegang() { weapons_.donegang(); }
void policemain::showintergang() { weapons_.showintergang(); }
void policemain::riotdamage() { damage(kHit); }
void policemain::hoff() { health_.hoff(); }
void policemain::replay() { health_.replay(); }

// moneydroppos has to be set before the call; only its x and z are used, the height is fixed at
// 0.3. There is one case, so a second drop moves it.
void policemain::moneydrop() {
    if (!moneycase) return;
    moneycase->setPosition({moneydroppos.x, 0.3f, moneydroppos.z});
    moneycase->setActive(true);
    invoke("moneydropoff", kMoneyCaseShown);
}

void policemain::moneydropoff() { show(moneycase, false); }
void policemain::offfoltut() { show(followtut, false); }

// Hides the taser when the saved value is 1 and the baton otherwise; the value is loaded first so
// the choice follows the save.
void policemain::batonoff() {
    levelLoader.Loadtaser();
    show(levelLoader.taser == 1 ? taser : baton, false);
}

void policemain::riothit() {
    if (riotppl) riotppl->strike();
}
// Lands the blow on the victim OfficerWeapons::strike chose when it started the swing; nothing
// happens if none was chosen. The victim stays remembered, which is what keeps strike() from
// choosing him twice in a row.
void policemain::killenemy() {
    if (enemykatana) enemykatana->strike();
}
void policemain::katanaFX() {
    if (swordFX) swordFX->play();
}

// Looked up anew on each call and null when there is no main camera or it has no cameramovement;
// callers have to test it.
cameramovement* policemain::followcamera() const {
    engine::Camera* camera = engine::Camera::main(engine());
    return camera ? camera->getComponent<cameramovement>() : nullptr;
}

void policemain::onCollisionEnter(const engine::Collision& collision) {
    if (collision.object) contacts_.touched(*collision.object);
}

void policemain::onCollisionStay(const engine::Collision& collision) {
    if (collision.object) contacts_.touching(*collision.object);
}

// His sensing volume (and his body inside other volumes): a gang member in it is fought.
void policemain::onTriggerStay(engine::Collider& other) {
    // Repeats while the member stays inside, which engage() relies on: one call takes the enemy, a
    // later one opens fire.
    if (other.object().compareTag("enemyonfoot")) weapons_.engage(other.object());
}

// Any gang member leaving ends the fight, also one he was not fighting.
void policemain::onTriggerExit(engine::Collider& other) {
    // If his enemy is still inside, a following onTriggerStay takes it again, so the fire only
    // breaks off for a moment.
    if (other.object().compareTag("enemyonfoot")) enemyexit();
}

// Any particle that reaches him hurts: a gang member's bullet, a fire bottle.
void policemain::onParticleCollision(engine::SceneObject&) { damage(kHit); }

}  // namespace game
