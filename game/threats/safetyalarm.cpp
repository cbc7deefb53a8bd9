/*
 * Runs the officer's district display and his star progress. Standing in a volume evaluates the
 * district at intervals through SafetyMeter and may give a one-time camera hint, while update
 * eases the bar towards value plus a jitter. Star progress is played by two routines, one counting
 * the text and levelling up, the other filling the bar. Both work on the same levelLoader values,
 * so a level-up in the count also redirects the fill; onstar and onfill keep each from being
 * started twice.
 */
#include "game/threats/safetyalarm.hpp"

#include <cmath>
#include <string>

#include "engine/animation/Animator.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/city/cityupgrade.hpp"
#include "game/city/extend.hpp"
#include "game/common/Show.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/policemain.hpp"
#include "game/threats/SafetyMeter.hpp"

namespace game {

namespace {

constexpr float kCityFarClip = 175.0f;
constexpr int kBasepointLevel = 2;  // star levels that bring something
constexpr int kFirstPadLevel = 3;
constexpr int kSecondPadLevel = 7;
constexpr int kHintMoney = 1000;    // money for the first and slum pads' hint
constexpr int kHint2Money = 3500;   // for the second pad's

}  // namespace

void safetyalarm::describe(engine::TypeBuilder<safetyalarm>& t) {
    t.field("safetyalarmi", &safetyalarm::safetyalarmi).field("safetytext", &safetyalarm::safetytext)
        .field("rain", &safetyalarm::rain).field("light", &safetyalarm::light)
        .field("starprog", &safetyalarm::starprog).field("starlevel", &safetyalarm::starlevel)
        .field("starlevelfill", &safetyalarm::starlevelfill).field("extend", &safetyalarm::extend)
        .field("extend1", &safetyalarm::extend1)
        .field("shootTime", &safetyalarm::shootTime, {.min = 0.0f, .unit = "s"})
        .state("random", &safetyalarm::random).state("value", &safetyalarm::value)
        .state("one", &safetyalarm::one).state("one1", &safetyalarm::one1).state("one2", &safetyalarm::one2)
        .state("shootDelta", &safetyalarm::shootDelta).state("onstar", &safetyalarm::onstar)
        .state("onfill", &safetyalarm::onfill).state("tempcur", &safetyalarm::tempcur)
        .state("tempprog", &safetyalarm::tempprog).state("progmult", &safetyalarm::progmult)
        .state("test", &safetyalarm::test)
        .op("startstarcount", &safetyalarm::startstarcount).op("startfill", &safetyalarm::startfill)
        .op("cameraout", &safetyalarm::cameraout).op("camerain", &safetyalarm::camerain)
        .op("offcam", &safetyalarm::offcam);
}

cameramovement* safetyalarm::camera() const { return officer_ ? officer_->followcamera() : nullptr; }

void safetyalarm::start() {
    startRoutine(DoCheck());
    officer_ = getComponent<policemain>();
    hub_ = getComponent<cityupgrade>();
    if (light) light->intensity = SafetyMeter::kDim;
}

// A new offset between -0.1 and 0.1 every half second keeps the bar moving a little: with value at
// 0.5 its goal lies between 0.4 and 0.6.
engine::Routine safetyalarm::DoCheck() {
    for (;;) {
        random = engine::Component::random().rangeFloat(-kJitter, kJitter);
        co_await engine::wait(kJitterEvery);
    }
}

void safetyalarm::update() {
    // The bar holds still while he drives; evaluate skips the district then too, though not the
    // hint.
    if (officer_ && officer_->cardrive()) return;
    if (safetyalarmi)
        safetyalarmi->setFillAmount(
            engine::moveTowards(safetyalarmi->fillAmount(), value + random, SafetyMeter::kRate * time().deltaTime()));
}

void safetyalarm::onTriggerStay(engine::Collider& other) {
    // One count-down for every volume he stands in: each stay notification takes its step.
    shootDelta -= time().deltaTime();
    // shootDelta starts at 0, so the first stay is evaluated at once. With shootTime 3, standing
    // in two volumes uses it up in about 1.5 s, and the volume whose notification does so is the
    // one evaluated.
    if (shootDelta > 0.0f) return;
    evaluate(other.object());
    shootDelta = shootTime;
}

void safetyalarm::evaluate(const engine::SceneObject& volume) {
    if (!officer_ || !officer_->cardrive()) {
        SafetyMeter{safetyalarmi, safetytext, rain, light, value, one, one1}.district(volume, levelLoader, kBright,
                                                                               /*alertBlocks=*/true);
    }
    hint();
}

void safetyalarm::hint() {
    if (one2) return;
    for (Key k : {Key::extend, Key::extend1, Key::money, Key::helibutton, Key::slumextend}) levelLoader.load(k);
    // A hub without a helicopter button or marker counts as idle, so its absence doesn't hold the
    // hint back.
    engine::SceneObject* heliMarker = hub_ && hub_->helibut ? hub_->helibut->child(0) : nullptr;
    const bool heliIdle = !heliMarker || !heliMarker->activeSelf();
    const LevelLoader& r = levelLoader;
    bool cameramovement::*view = nullptr;
    // The first match wins, so the order is the priority. With 4000 money, extend at 1 and both
    // slumextend and extend1 at 0, the second and third tests could both pass, and the second
    // one's view is shown.
    if (r.extend == 0 && r.money >= kHintMoney && heliIdle && r.helibutton >= 1) view = &cameramovement::extend1show;
    else if (r.extend == 1 && r.money >= kHintMoney && r.slumextend == 0) view = &cameramovement::extend3show;
    else if (r.extend1 == 0 && r.money >= kHint2Money && heliIdle && r.helibutton >= 1) view = &cameramovement::extend2show;
    if (!view) return;
    if (cameramovement* cam = camera()) cam->*view = true;
    // Set even when there is no follow camera, so the first match spends the hint. If nothing
    // matched, the next evaluation tries again.
    one2 = true;
    invoke("offcam", kHintFor);
}

void safetyalarm::offcam() {
    // hint and levelUp each turn on one view and schedule this call, so it clears all three
    // without knowing which was on.
    if (cameramovement* cam = camera()) {
        cam->extend3show = false;
        cam->extend2show = false;
        cam->extend1show = false;
    }
}

void safetyalarm::onTriggerEnter(engine::Collider& other) {
    if (officer_ && officer_->cardrive()) return;
    const engine::SceneObject& volume = other.object();
    // Volumes with other tags leave place at -1 and the saved district untouched.
    int place = -1;
    if (volume.compareTag("region2")) place = 2;
    else if (volume.compareTag("region1")) place = 1;
    else if (volume.compareTag("region")) place = 0;
    if (place < 0) return;
    levelLoader.diedplace = place;
    levelLoader.save(Key::diedplace);
}

void safetyalarm::startstarcount() {
    if (!onstar) startRoutine(Dostarcount());
    onstar = true;
}

void safetyalarm::startfill() {
    if (!onfill) startRoutine(Dostarfill());
    onfill = true;
}

engine::Routine safetyalarm::Dostarcount() {
    levelLoader.LoadstarP();
    levelLoader.LoadCurstarP();
    levelLoader.LoadstarLevel();
    // Counting resumes at the number shown last. With tempcur 3 and 5 stars stored it shows 3, 4
    // and 5, one each 0.2 s; then 6 exceeds the progress and 5 is kept for the next call.
    for (int i = tempcur;; ++i) {
        if (levelLoader.curStarprog < i) {
            tempcur = levelLoader.curStarprog;
            onstar = false;
            if (levelLoader.curStarprog == 0 && starlevelfill) starlevelfill->setFillAmount(0.0f);
            co_return;
        }
        if (starprog) starprog->setText(std::to_string(i) + "/" + std::to_string(levelLoader.starprog));
        // levelUp lowers curStarprog while i keeps climbing: at target 10 with 12 stars it leaves
        // 2, so the next pass, at 11, ends the count with tempcur 2.
        if (i == levelLoader.starprog) levelUp(i);
        co_await engine::wait(kCountStep);
    }
}

void safetyalarm::levelUp(int counted) {
    // The next target is cut to a whole number: 12 stars give 14.4 and so 14. The counted stars
    // are subtracted below rather than the progress cleared, so surplus stars carry over.
    progmult = static_cast<float>(counted) * kStarGrowth;
    levelLoader.starprog = static_cast<int>(std::trunc(progmult));
    levelLoader.Savestarp();
    levelLoader.starLevel += 1;
    levelLoader.Savestarlevel();
    levelLoader.curStarprog -= counted;
    levelLoader.SaveCurstarP();
    const int level = levelLoader.starLevel;
    if (level == kBasepointLevel && officer_) show(officer_->basepoint, true);
    if (level == kFirstPadLevel || level == kSecondPadLevel) {
        if (level == kFirstPadLevel && extend) extend->islock();
        if (level == kSecondPadLevel && extend1) extend1->islock();
        if (cameramovement* cam = camera()) (level == kFirstPadLevel ? cam->extend1show : cam->extend2show) = true;
        invoke("offcam", kHintFor);
    }
    checkstar();
}

void safetyalarm::checkstar() {
    levelLoader.LoadstarP();
    levelLoader.LoadCurstarP();
    levelLoader.LoadstarLevel();
    if (starprog) starprog->setText(std::to_string(levelLoader.curStarprog) + "/" + std::to_string(levelLoader.starprog));
    if (starlevel) starlevel->setText(std::to_string(levelLoader.starLevel));
    // The count loop that led here is still running, so onstar stays true, and that loop writes
    // tempcur again when it ends.
    tempcur = 0;
    onstar = true;
}

engine::Routine safetyalarm::Dostarfill() {
    levelLoader.LoadstarP();
    levelLoader.LoadCurstarP();
    for (;;) {
        // Read again each frame, because levelUp may change the target while the bar moves. 6
        // stars of 12 give 0.5, one second's fill from empty.
        const int target = levelLoader.starprog;
        // More stars than the target would ask a fill above full, which a bar never reaches.
        const float goal = target > 0 ? engine::clamp01(static_cast<float>(levelLoader.curStarprog) / static_cast<float>(target))
                                      : 1.0f;
        if (!starlevelfill || starlevelfill->fillAmount() == goal) break;
        starlevelfill->setFillAmount(engine::moveTowards(starlevelfill->fillAmount(), goal, kFillRate * time().deltaTime()));
        // When the target has changed, as after levelUp, the bar drops to empty and fills towards
        // the new share. tempprog starts at 0, so the first fill may do this as well.
        if (tempprog != target) {
            tempprog = target;
            starlevelfill->setFillAmount(0.0f);
        }
        co_await engine::nextFrame();
    }
    onfill = false;
}

void safetyalarm::showCityButtons(bool on) {
    if (!hub_) return;
    levelLoader.load(Key::cityupbutton);
    levelLoader.load(Key::carshopbutton);
    levelLoader.load(Key::helibutton);
    // A button whose stored value is still 0 is left as it is, so returning from the city view
    // can't reveal it.
    if (levelLoader.cityupbutton > 0) show(hub_->citybutton, on);
    if (levelLoader.helibutton > 0) show(hub_->helibut, on);
    if (levelLoader.carshopbutton > 0) show(hub_->carshopbutton, on);
}

void safetyalarm::cameraout() {
    engine::Camera* main = engine::Camera::main(engine());
    if (main)
        if (auto* prompts = main->getComponent<engine::Animator>()) prompts->setEnabled(false);
    if (cameramovement* cam = camera()) cam->camout = true;
    if (hub_) {
        show(hub_->cityupgradepanel, true);
        show(hub_->carclosebut, false);
        showChild(hub_->citybutton, 0, false);
    }
    showCityButtons(false);
}

void safetyalarm::camerain() {
    if (cameramovement* cam = camera()) cam->camout = false;
    if (engine::Camera* main = engine::Camera::main(engine())) main->farClip = kCityFarClip;
    if (hub_) {
        show(hub_->cityupgradepanel, false);
        show(hub_->carclosebut, true);
    }
    showCityButtons(true);
}

}  // namespace game
