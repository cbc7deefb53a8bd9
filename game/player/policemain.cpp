#include "game/player/policemain.hpp"

#include <array>
#include <string>
#include <string_view>

#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/OffscreenIndicator.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/player/JoystickCore.hpp"
#include "game/player/VehicleMode.hpp"
#include "game/player/cameramovement.hpp"
#include "game/services/InterstitialManager.hpp"
#include "game/services/RewardVideoManager.hpp"

namespace game {

namespace {

constexpr float kRankFillRate = 0.5f;       // bars per second the rank bar fills
constexpr float kBaseSpeed = 0.055f;        // walking speed factor with no speed upgrade
constexpr float kSpeedPerUpgrade = 0.003f;  // per saved "speedup" level
constexpr float kDoubleSpeed = 0.08f;
constexpr float kAfterDoubleSpeed = 0.05f;
constexpr float kWalkPromptBelow = 0.06f;   // the prompt only tempts a slow officer
constexpr double kWalkPromptEvery = 45.0;   // seconds
constexpr double kRewardOfferEvery = 60.0;  // seconds
constexpr int kFadeCountdown = 6;           // the offer counts 6 down to 0, one per second
constexpr int kMoneyPickup = 15;
constexpr int kMoneyOffer = 500;

void show(engine::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}
void showChild(engine::SceneObject* parent, std::size_t i, bool on) {
    if (parent) show(parent->child(i), on);
}

// Calls an operation of a system that comes later in the game's growth (gang waves, traffic, the
// tutorial, the car), found by its registered name on `holder`. Skipped while the holder is unset or
// does not carry that component yet, so the officer plays the same before and after it arrives.

// How each weapon is drawn and fired. The order is the priority when several are held.
enum class Fire { First, All, Own };
struct Weapon {
    bool policemain::*held;
    bool policemain::*shown;
    engine::Ref<engine::SceneObject> policemain::*object;
    Fire fire;
    engine::Ref<engine::ParticleEffect> policemain::*effect;  // for Fire::Own
};
constexpr std::array<Weapon, 12> kWeapons{{
    {&policemain::pistolhold, &policemain::pistol, &policemain::pistolgun, Fire::First, nullptr},
    {&policemain::assaulthold, &policemain::assault, &policemain::assaultgun, Fire::First, nullptr},
    {&policemain::shotgunhold, &policemain::shotgunn, &policemain::shotgun, Fire::All, nullptr},
    {&policemain::minigunhold, &policemain::assault, &policemain::minigun, Fire::First, nullptr},
    {&policemain::deserthold, &policemain::desertb, &policemain::desert, Fire::First, nullptr},
    {&policemain::riflehold, &policemain::rifleb, &policemain::rifle, Fire::First, nullptr},
    {&policemain::shotgun1hold, &policemain::shotgun1b, &policemain::shotgun1, Fire::All, nullptr},
    {&policemain::grenadehold, &policemain::grenadeb, &policemain::grenade, Fire::Own, &policemain::grenadethrow},
    {&policemain::snipehold, &policemain::snipeb, &policemain::snipe, Fire::Own, &policemain::snipebullet},
    {&policemain::rockethold, &policemain::rocketb, &policemain::rocket, Fire::Own, &policemain::rocketpar},
    {&policemain::katanahold, &policemain::katanab, &policemain::katana, Fire::Own, nullptr},
    {&policemain::blusterhold, &policemain::blusterb, &policemain::bluster, Fire::First, nullptr},
}};

// The shop weapons "gunpick" 0..5 name, in that order.
constexpr std::array<bool policemain::*, 6> kShopWeapons{
    &policemain::pistolhold, &policemain::assaulthold, &policemain::shotgunhold,
    &policemain::deserthold, &policemain::riflehold,   &policemain::shotgun1hold,
};

}  // namespace

void policemain::describe(engine::TypeBuilder<policemain>& t) {
    // What the headless runner and tools read of the state of play.
    t.state("money", &policemain::money)
        .state("detainee", &policemain::detainee)
        .state("carry", &policemain::carry)
        .state("ranks", &policemain::ranks)
        .state("speed", &policemain::speed)
        .state("rankcheck", &policemain::rankcheck)
        .state("cardrive", &policemain::cardrive_)
        .state("boatdrive", &policemain::boatdrive_)
        .state("jetskidrive", &policemain::jetskidrive_)
        .state("helifly", &policemain::helifly_)
        .state("helifly1", &policemain::helifly1_)
        .state("planefly", &policemain::planefly_)
        .state("nowalk", &policemain::nowalk_)
        .state("dead", &policemain::dead)
        .state("oneshot", &policemain::oneshot)
        .state("walktime", &policemain::walktime)
        .state("fadervtime", &policemain::fadervtime)
        .state("onefade", &policemain::onefade)
        .state("katanarv", &policemain::katanarv)
        .state("moneyrv", &policemain::moneyrv)
        .state("arrowshow", &policemain::arrowshow)
        .state("carshow", &policemain::carshow)
        .state("spos", &policemain::spos);
    t.field("capacity", &policemain::capacity)
        .field("moneycounter", &policemain::moneycounter)
        .field("ranking", &policemain::ranking)
        .field("arrow", &policemain::arrow)
        .field("carparent", &policemain::carparent)
        .field("cargetout", &policemain::cargetout)
        .field("minigunrw", &policemain::minigunrw)
        .field("point1", &policemain::point1)
        .field("point2", &policemain::point2)
        .field("carpoint1", &policemain::carpoint1)
        .field("carpoint2", &policemain::carpoint2)
        .field("basepoint", &policemain::basepoint)
        .field("ammopoint", &policemain::ammopoint)
        .field("targets", &policemain::targets)
        .field("walkbutton", &policemain::walkbutton)
        .field("fadeRV", &policemain::fadeRV)
        .field("moneycase", &policemain::moneycase)
        .field("followtut", &policemain::followtut)
        .field("batonhit", &policemain::batonhit)
        .field("thiefmoney", &policemain::thiefmoney)
        .field("maxhit", &policemain::maxhit)
        .field("thugemoji", &policemain::thugemoji)
        .field("detainpoint", &policemain::detainpoint)
        .field("detainscore", &policemain::detainscore)
        .field("susScore", &policemain::susScore)
        .field("gangselect", &policemain::gangselect)
        .field("carcheck", &policemain::carcheck)
        .field("joystick", &policemain::joystick)
        .field("joystick1", &policemain::joystick1)
        .field("baton", &policemain::baton)
        .field("taser", &policemain::taser)
        .field("pistolgun", &policemain::pistolgun)
        .field("assaultgun", &policemain::assaultgun)
        .field("shotgun", &policemain::shotgun)
        .field("minigun", &policemain::minigun)
        .field("desert", &policemain::desert)
        .field("rifle", &policemain::rifle)
        .field("shotgun1", &policemain::shotgun1)
        .field("grenade", &policemain::grenade)
        .field("snipe", &policemain::snipe)
        .field("rocket", &policemain::rocket)
        .field("katana", &policemain::katana)
        .field("bluster", &policemain::bluster)
        .field("grenadethrow", &policemain::grenadethrow)
        .field("snipebullet", &policemain::snipebullet)
        .field("rocketpar", &policemain::rocketpar)
        .field("health", &policemain::health)
        .field("swordFX", &policemain::swordFX)
        .field("minigunenab", &policemain::minigunenab)
        .op("getoutcar", &policemain::getoutcar)
        .op("showbase", &policemain::showbase)
        .op("showammo", &policemain::showammo)
        .op("noarrow", &policemain::noarrow)
        .op("moneydrop", &policemain::moneydrop)
        .op("moneydropoff", &policemain::moneydropoff)
        .op("doublespeed", &policemain::doublespeed)
        .op("doublespeed1", &policemain::doublespeed1)
        .op("offwalk", &policemain::offwalk)
        .op("downspeed", &policemain::downspeed)
        .op("rvfade", &policemain::rvfade)
        .op("moneyclaim", &policemain::moneyclaim)
        .op("katanaclaim", &policemain::katanaclaim)
        .op("ranktext", &policemain::ranktext)
        .op("rankoff", &policemain::rankoff)
        .op("showinter", &policemain::showinter)
        .op("offfoltut", &policemain::offfoltut)
        .op("activechecks", &policemain::activechecks)
        .op("enemyexit", &policemain::enemyexit)
        .op("batonoff", &policemain::batonoff)
        .op("riothit", &policemain::riothit)
        .op("killenemy", &policemain::killenemy)
        .op("katanaFX", &policemain::katanaFX)
        .op("Loadrank", &policemain::Loadrank)
        .op("Saverank", &policemain::Saverank)
        .op("LoadMoney", &policemain::LoadMoney)
        .op("SaveMoney", &policemain::SaveMoney)
        .op("LoadDie", &policemain::LoadDie)
        .op("Loadcar", &policemain::Loadcar)
        .op("Loadcarshopbut", &policemain::Loadcarshopbut)
        .op("Loadbase", &policemain::Loadbase)
        .op("Loadgun", &policemain::Loadgun);
}

// ---- Single-key persistence -------------------------------------------------------------------------

void policemain::Loadrank() { levelLoader.load(Key::rank); }
void policemain::Saverank() { levelLoader.save(Key::rank); }
void policemain::LoadMoney() { levelLoader.LoadMoney(); }
void policemain::SaveMoney() { levelLoader.SaveMoney(); }
void policemain::LoadDie() { levelLoader.load(Key::diedplace); }
void policemain::Loadcar() { levelLoader.load(Key::car); }
void policemain::Loadcarshopbut() { levelLoader.load(Key::carshopbutton); }
void policemain::Loadbase() { levelLoader.load(Key::baseunlock); }
void policemain::Loadgun() { levelLoader.load(Key::gunpick); }

// ---- Start-up -----------------------------------------------------------------------------------------

void policemain::start() {
    arrowtut_ = getComponent<GuideArrowSteps>();
    if (engine::Camera* camera = engine::Camera::main(engine())) tut_ = camera->getComponent<TutorialPrompts>();
    activechecks();
    ranktext();

    LoadMoney();
    money = levelLoader.money;
    if (moneycounter) moneycounter->setText(std::to_string(money));
    startRoutine(moneycheck());

    Loadrank();
    levelLoader.LoadstarLevel();
    if (levelLoader.rank > 1) show(cargetout, true);
    if (levelLoader.rank == 2) getoutcar();
    if (levelLoader.rank > 4) show(minigunrw, true);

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

    spos = object().position() + 2.0f * engine::Vec3::forward();

    Loadrank();
    if (levelLoader.rank > 1) {
        Loadcar();
        selectcar(levelLoader.car);
    }

    Loadcarshopbut();

    levelLoader.LoadSpeed();
    speed = kBaseSpeed + kSpeedPerUpgrade * static_cast<float>(levelLoader.speedup);
}

void policemain::ranktext() {
    Loadrank();
    if (levelLoader.rank > 1) {
        Loadcar();
        if (carparent)
            for (std::size_t i = 0; i < 4; ++i) show(carparent->child(i), false);
        selectcar(levelLoader.car);
        if (!car) engine::log::warning(object().path() + ": policemain has no police car at saved index " +
                                       std::to_string(levelLoader.car) + " of carparent");
        show(cargetout, true);
        // The joystick steers the car it was last told about: tell it now, or boarding the car
        // selected at this rise would push nothing.
        for (JoystickCore* stick : {joystick.get(), joystick1.get()})
            if (stick) stick->caron();
    }
    rankcheck = true;
    invoke("rankoff", 0.5f);
}

void policemain::rankoff() { rankcheck = false; }

void policemain::selectcar(int index) {
    if (carparent) car = carparent->child(static_cast<std::size_t>(index));
    drivable_ = car ? car->getComponent<Drivable>() : nullptr;
    show(car, true);
    if (auto* camera = followcamera()) camera->target1 = car;
}

// ---- Per frame --------------------------------------------------------------------------------------

void policemain::update() {
    // Guide arrow: a later rule wins the frame.
    if (detainee == capacity - 1 || detainee == capacity || detainee == capacity + 1) turnarrow(spos);
    if (arrowshow && looktran) turnarrow(looktran->position());
    if (carshow && car) turnarrow(car->position());

    rankbar();
    walkprompt();
    rewardoffer();
}

void policemain::turnarrow(const engine::Vec3& point) {
    if (arrow) arrow->lookAt(point);
}

void policemain::rankbar() {
    if (!ranking) return;
    ranking->setFillAmount(engine::moveTowards(ranking->fillAmount(), ranks, kRankFillRate * time().deltaTime()));
    if (ranking->fillAmount() < 1.0f) return;

    // Whatever was added beyond one bar is dropped: a rank costs one full bar, never less.
    ranking->setFillAmount(0.0f);
    ranks = 0.0f;
    const int rank = levelLoader.add(Key::rank, 1);

    if (rank == 2) {
        // The car must be chosen before the arrow is pointed at it.
        ranktext();
        getoutcar();
        invoke("showinter", 0.1f);
    }
    if (rank == 5) {
        if (gangselect) gangselect->checkgangs();  // starts the gang waves
        if (carcheck) carcheck->checkcars();       // releases the first chase car
        show(minigunrw, true);
        if (arrowtut_) arrowtut_->checktarget();   // points the arrow at the next goal
        show(cargetout, true);
    }
    if (rank != 2) ranktext();
    if (engine::Camera* camera = engine::Camera::main(engine())) {
        if (auto* effect = camera->object().getComponentInChildren<engine::ParticleEffect>(true)) effect->play();
        if (tut_) tut_->checktut();  // shows the next tutorial prompt
    }
}

void policemain::showinter() {
    if (InterstitialManager::Instance) InterstitialManager::Instance->ShowInterstitialAd2();
}

void policemain::walkprompt() {
    const double now = time().time();
    if (now <= walktime) return;
    if (VehicleMode::boarded(*this)) return;  // driving or flying: no walking prompt
    if (speed >= kWalkPromptBelow) return;
    Loadbase();
    if (levelLoader.baseunlock > 0) {
        show(walkbutton, true);
        invoke("offwalk", 15.0f);
    }
    walktime = now + kWalkPromptEvery;
}

void policemain::rewardoffer() {
    const double now = time().time();
    if (now <= fadervtime || onefade) return;
    Loadbase();
    if (levelLoader.baseunlock > 1) {
        show(fadeRV, true);
        if (random().rangeInt(0, 2) == 1) {
            katanarv = true;
            showChild(fadeRV, 4, true);
            showChild(fadeRV, 5, true);
        } else {
            moneyrv = true;
            showChild(fadeRV, 0, true);
            showChild(fadeRV, 1, true);
        }
        startRoutine(Fade());
    }
    fadervtime = now + kRewardOfferEvery;
}

engine::Routine policemain::Fade() {
    engine::Text* countdown = nullptr;
    if (fadeRV && fadeRV->child(3)) countdown = fadeRV->child(3)->getComponentInChildren<engine::Text>(true);
    for (int left = kFadeCountdown; left >= 0; --left) {
        if (countdown) countdown->setText(std::to_string(left));
        co_await engine::wait(1.0f);
    }
    show(fadeRV, false);
    katanarv = false;
    moneyrv = false;
    hidefadechildren();
}

void policemain::hidefadechildren() {
    for (std::size_t i : {0u, 1u, 4u, 5u}) showChild(fadeRV, i, false);
}

engine::Routine policemain::moneycheck() {
    // After a purchase the label drops to the saved sum at once; it only counts on again once the
    // saved money is back above what was shown.
    for (;;) {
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

// ---- Guide arrow and pickups --------------------------------------------------------------------------

void policemain::getoutcar() {
    if (cardrive_) {
        if (drivable_) {
            drivable_->getout();
        } else if (!warnedNoDrivable_) {
            warnedNoDrivable_ = true;
            engine::log::warning(object().path() + ": the officer drives a car that is no vehicle he can leave");
        }
        return;
    }
    carshow = true;
    show(arrow, true);
    if (car) turnarrow(car->position());
}

void policemain::showbase() {
    show(arrow, true);
    if (basepoint) turnarrow(basepoint->position());
    looktran = basepoint;
    arrowshow = true;
}

void policemain::showammo() {
    show(arrow, true);
    if (ammopoint) turnarrow(ammopoint->position());
    looktran = ammopoint;
    arrowshow = true;
    Loadrank();
    if (levelLoader.rank == 4)
        for (engine::OffscreenIndicator* indicator : targets)
            if (indicator) indicator->setEnabled(true);
}

void policemain::noarrow() {
    show(arrow, false);
    carshow = false;
    arrowshow = false;
}

void policemain::moneydrop() {
    if (!moneycase) return;
    moneycase->setPosition({moneydroppos.x, 0.3f, moneydroppos.z});
    moneycase->setActive(true);
    invoke("moneydropoff", 15.0f);
}

void policemain::moneydropoff() { show(moneycase, false); }
void policemain::offfoltut() { show(followtut, false); }

// ---- Offers -------------------------------------------------------------------------------------------

void policemain::doublespeed() {
    if (RewardVideoManager* videos = RewardVideoManager::Instance) {
        videos->reward1.set("placement", "doubleSpeed");
        videos->ShowRewardAd(*this, lifetime_, [this] { doublespeed1(); });
    }
    if (InterstitialManager::Instance) InterstitialManager::Instance->m_LastTimeUsed = time().time();
}

void policemain::doublespeed1() {
    speed = kDoubleSpeed;
    show(walkbutton, false);
    invoke("downspeed", 120.0f);
}

void policemain::offwalk() { show(walkbutton, false); }
void policemain::downspeed() { speed = kAfterDoubleSpeed; }

void policemain::rvfade() {
    RewardVideoManager* videos = RewardVideoManager::Instance;
    if (moneyrv && videos) {
        videos->reward1.set("placement", "moneyRV-fade");
        videos->ShowRewardAd(*this, lifetime_, [this] { moneyclaim(); });
    }
    if (katanarv && videos) {
        videos->reward1.set("placement", "KatanaRV");
        videos->ShowRewardAd(*this, lifetime_, [this] { katanaclaim(); });
    }
    show(fadeRV, false);
    katanarv = false;
    moneyrv = false;
    hidefadechildren();
    onefade = true;
}

void policemain::moneyclaim() {
    levelLoader.add(Key::money, kMoneyOffer);
}

// ---- Weapons --------------------------------------------------------------------------------------------

void policemain::activechecks() {
    Loadgun();
    const int pick = levelLoader.gunpick;
    if (pick < 0 || pick >= static_cast<int>(kShopWeapons.size())) return;
    for (std::size_t i = 0; i < kShopWeapons.size(); ++i) this->*kShopWeapons[i] = static_cast<int>(i) == pick;
}

void policemain::enemyexit() {
    const Weapon* inhand = nullptr;
    for (const Weapon& w : kWeapons)
        if (this->*w.held) {
            inhand = &w;
            break;
        }
    if (inhand) {
        engine::SceneObject* weapon = this->*inhand->object;
        switch (inhand->fire) {
        case Fire::First:
            if (weapon)
                if (auto* effect = weapon->getComponentInChildren<engine::ParticleEffect>(true)) effect->stop();
            break;
        case Fire::All:
            if (weapon)
                for (auto* effect : weapon->getComponentsInChildren<engine::ParticleEffect>(true)) effect->stop();
            break;
        case Fire::Own:
            if (inhand->effect && this->*inhand->effect) (this->*inhand->effect)->stop();
            break;
        }
        show(weapon, false);
        this->*inhand->shown = false;
        oneshot = false;
        enemy = nullptr;
    }
    if (auto* camera = followcamera()) {
        camera->turnon = false;
        camera->turnon1 = false;
    }
}

void policemain::katanaclaim() {
    enemyexit();
    for (bool policemain::*held : {&policemain::pistolhold, &policemain::assaulthold, &policemain::shotgunhold,
                                   &policemain::deserthold, &policemain::riflehold, &policemain::shotgun1hold,
                                   &policemain::grenadehold, &policemain::snipehold, &policemain::rockethold,
                                   &policemain::blusterhold})
        this->*held = false;
    katanahold = true;
}

void policemain::batonoff() {
    levelLoader.Loadtaser();
    show(levelLoader.taser == 1 ? taser : baton, false);
}

void policemain::riothit() {
    if (riotppl) riotppl->strike();
}
void policemain::killenemy() {
    if (enemykatana) enemykatana->strike();
}
void policemain::katanaFX() {
    if (swordFX) swordFX->play();
}

// ---- Contacts ---------------------------------------------------------------------------------------------

void policemain::onCollisionEnter(const engine::Collision& collision) {
    engine::SceneObject* other = collision.object;
    if (!other) return;
    if (other->compareTag("thief") && !oneshot) {
        if (detainee < capacity) arrest(*other);
        else stackfull(*other);
        // The last free place is being taken: warn now rather than on the next, refused arrest.
        if (capacity == detainee + 1) stackfull(*other);
    } else if (other->compareTag("money")) {
        levelLoader.add(Key::money, kMoneyPickup);
        other->setActive(false);
    } else if (other->compareTag("barrier")) {
        show(followtut, true);
        invoke("offfoltut", 1.5f);
    }
}

void policemain::arrest(engine::SceneObject& criminal) {
    if (batonhit) batonhit->play();
    carry = true;
    auto* animator = object().getComponentInChildren<engine::Animator>();
    if (animator) animator->setTrigger("baton");
    // A kidnapper (street crimes) also sets "sergeant" by its health; that check arrives with it.
    if (animator) animator->setBool("carryidle", true);
    showtool();
    if (auto* camera = followcamera()) camera->hit = true;
    const int a = random().rangeInt(0, 2);
    if (static_cast<std::size_t>(a) < thugemoji.size() && thugemoji[a])
        thugemoji[a]->playAt(criminal.position() + 2.5f * engine::Vec3::up());
    if (thiefmoney) thiefmoney->playAt(criminal.position() + engine::Vec3::up());
}

void policemain::showtool() {
    levelLoader.Loadtaser();
    if (levelLoader.taser == 1) {
        show(taser, true);
        if (taser)
            if (auto* spark = taser->getComponentInChildren<engine::ParticleEffect>(true)) spark->play();
    } else {
        show(baton, true);
    }
}

void policemain::stackfull(engine::SceneObject& criminal) {
    if (maxhit) maxhit->play();
    if (thugemoji.size() > 2 && thugemoji[2]) thugemoji[2]->playAt(criminal.position() + 2.5f * engine::Vec3::up());
    show(arrow, true);
}

cameramovement* policemain::followcamera() const {
    engine::Camera* camera = engine::Camera::main(engine());
    return camera ? camera->getComponent<cameramovement>() : nullptr;
}

}  // namespace game
