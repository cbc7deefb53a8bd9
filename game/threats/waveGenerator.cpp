/*
 * Drives a gang wave as a chain of phases. A trigger entry starts the Wavecount routine, which
 * ends by raising wavebanner; update then animates the banner until banner calls sendWave, and
 * updatecasulties counts deaths until the wave is won and schedules the next countdown by name.
 * onwave bars a second countdown from the triggers, while waverunning does the same for the
 * delayed call. A total of zero means that no kills are being counted, so both the win and
 * quitwave put it back to zero.
 */
#include "game/threats/waveGenerator.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Scheduler.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/common/Show.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/policemain.hpp"

namespace game {

namespace {

constexpr int kCountFrom = 9;            // the countdown shows 9 .. 0, a second each
constexpr float kGrowRate = 2.0f;        // the banner's scale per second, growing
constexpr float kShrinkRate = 6.0f;      // and shrinking
// Has to stay longer than kTopwaveAfterWin: wavecounter starts nothing while topwave is still
// shown, so the indicator must be gone by the time the delayed call comes.
constexpr float kNextCountdown = 9.0f;   // seconds after a win
constexpr float kTopwaveAfterWin = 1.0f; // seconds

constexpr std::array<waveGenerator::Wave, 16> kWaves{{
    {10, 0, 0}, {15, 0, 0}, {11, 6, 0}, {9, 9, 0}, {10, 10, 0}, {11, 11, 0}, {12, 12, 0}, {10, 10, 5},
    {10, 10, 6}, {10, 10, 7}, {10, 10, 8}, {11, 10, 9}, {11, 11, 9}, {12, 12, 9}, {12, 12, 10}, {13, 13, 11},
}};

// The officer's controller: the main camera follows him.
policemain* sceneofficer(engine::Engine& engine) {
    // Each link may be missing, the camera, its cameramovement or the target, and the result is
    // then null.
    engine::Camera* camera = engine::Camera::main(engine);
    auto* follow = camera ? camera->getComponent<cameramovement>() : nullptr;
    engine::SceneObject* officer = follow ? follow->target.get() : nullptr;
    return officer ? officer->getComponent<policemain>() : nullptr;
}

engine::SceneObject* parentOf(const engine::Text* label) { return label ? label->object().parent() : nullptr; }

// Shows the first `n` children; a container shorter than the wave shows what it has. Returns how many.
int showfirst(engine::SceneObject* container, int n) {
    // The return value is what can really be killed. Asked for 10 with 8 children it returns 8, so
    // the total stays within reach.
    if (!container) return 0;
    const int shown = std::min(n, static_cast<int>(container->childCount()));
    for (int k = 0; k < shown; ++k) container->child(static_cast<std::size_t>(k))->setActive(true);
    return shown;
}

}  // namespace

// The op names wavecounter and offtop are the strings updatecasulties hands to invoke, so a rename
// has to be made in both places.
void waveGenerator::describe(engine::TypeBuilder<waveGenerator>& t) {
    t.field("warmEnemy", &waveGenerator::warmEnemy).field("coldEnemy", &waveGenerator::coldEnemy)
        .field("throwEnemy", &waveGenerator::throwEnemy).field("timer", &waveGenerator::timer)
        .field("wavenumber", &waveGenerator::wavenumber).field("topwave", &waveGenerator::topwave)
        .field("topwavenumber", &waveGenerator::topwavenumber).field("casulties", &waveGenerator::casulties)
        .field("deads", &waveGenerator::deads).field("block", &waveGenerator::block)
        .field("quitbut", &waveGenerator::quitbut);
    t.state("onwave", &waveGenerator::onwave).state("wavebanner", &waveGenerator::wavebanner)
        .state("wavebannerscale", &waveGenerator::wavebannerscale).state("killed", &waveGenerator::killed)
        .state("total", &waveGenerator::total).state("player", &waveGenerator::player)
        .state("car", &waveGenerator::car);
    t.op("quitwave", &waveGenerator::quitwave).op("updatecasulties", &waveGenerator::updatecasulties)
        .op("sendWave", &waveGenerator::sendWave).op("wavecounter", &waveGenerator::wavecounter)
        .op("offtop", &waveGenerator::offtop);
}

waveGenerator::Wave waveGenerator::wavesize(int wave) {
    // Clamped at both ends, so no stored number reads outside the table: -1 gives row 0 (10, 0,
    // 0), 7 gives 10 + 10 + 5 = 25 members, and 20 gives row 15 (13, 13, 11).
    return kWaves[static_cast<std::size_t>(std::clamp(wave, 0, static_cast<int>(kWaves.size()) - 1))];
}

// ---- Entering and leaving -----------------------------------------------------------------------------

void waveGenerator::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& o = other.object();
    // Only his solid collider counts, not a trigger he carries. onwave also stays true through the
    // pause after a win, so moving about in the zone then starts nothing.
    if (o.compareTag("police") && !other.isTrigger && !onwave) {
        startcountdown();
        player = &o;
    } else if (o.compareTag("policecar") && !onwave) {
        startcountdown();
        car = &o;
    }
}

// Before the fight leaving gives up; once it is on, the barrier holds him and leaving changes nothing.
void waveGenerator::onTriggerExit(engine::Collider& other) {
    engine::SceneObject& o = other.object();
    const bool leaving = (o.compareTag("police") && !other.isTrigger) || o.compareTag("policecar");
    // topwave stands for the fight here. It stays up for one second after a win, so leaving in
    // that second does not quit, but leaving later in the pause does.
    if (leaving && !(topwave && topwave->activeSelf())) quitwave();
}

bool waveGenerator::waverunning() const {
    // The three tests follow each other without a gap: Wavecount sets wavebanner before it ends,
    // and banner shows topwave in the same call that clears the flag.
    return engine().scheduler().isRunning(countdown_) || wavebanner || (topwave && topwave->activeSelf());
}

void waveGenerator::startcountdown() {
    // The handle is kept so that quitwave can stop the count and waverunning can ask about it.
    countdown_ = startRoutine(Wavecount());
    onwave = true;
    show(parentOf(timer), true);
}

// After a win; also after the officer quit during the pause, with nobody in the zone. A countdown he
// began by walking in again meanwhile is the one that runs: two would count one wave twice.
void waveGenerator::wavecounter() {
    if (waverunning()) return;
    startcountdown();
}

engine::Routine waveGenerator::Wavecount() {
    // Zero is held for a second like the other numbers, so the count takes ten seconds. If
    // quitwave stops the routine during a wait, nothing below the loop happens.
    for (int count = kCountFrom; count >= 0; --count) {
        if (timer) timer->setText(std::to_string(count));
        co_await engine::wait(1.0f);
    }
    show(parentOf(timer), false);
    wavebanner = true;
    // LoadWave comes before each use of levelLoader.wave, here and in banner and sendWave, because
    // a win raises the stored number through add.
    levelLoader.LoadWave();
    if (wavenumber) wavenumber->setText("波 " + std::to_string(levelLoader.wave));
    show(parentOf(wavenumber), true);
    if (car) {
        policemain* driver = sceneofficer(engine());
        // He is let out only if he is driving this very car, and before it is deactivated, so that
        // he is not left in a hidden vehicle.
        if (driver && driver->car.get() == car.get() && driver->cardrive()) driver->getoutcar();
        car->setActive(false);
    }
    // An officer who came on foot has his own car hidden too; showcars brings both back.
    if (player)
        if (auto* officer = player->getComponent<policemain>()) show(officer->car, false);
    show(block, true);
    show(quitbut, true);
}

// ---- The banner, then the wave -------------------------------------------------------------------------

void waveGenerator::update() {
    if (wavebanner) banner();
}

void waveGenerator::banner() {
    engine::SceneObject* shown = parentOf(wavenumber);
    if (!shown) {
        // With no banner to animate the flags are dropped at once, and the wave is not sent.
        wavebanner = wavebannerscale = false;
        return;
    }
    const float dt = time().deltaTime();
    if (!wavebannerscale) {
        // Growth starts from the scale the banner has now. A finished banner was left at zero, so
        // the next one grows from nothing. The exact comparison works because moveTowards ends on
        // its target.
        shown->setLocalScale(engine::moveTowards(shown->localScale(), engine::Vec3::one(), kGrowRate * dt));
        if (shown->localScale() == engine::Vec3::one()) wavebannerscale = true;
        return;
    }
    shown->setLocalScale(engine::moveTowards(shown->localScale(), engine::Vec3::zero(), kShrinkRate * dt));
    if (shown->localScale() != engine::Vec3::zero()) return;
    // The steps from here run once, on the frame the banner reaches zero. The containers go on
    // before sendWave activates their children, since a child of an inactive parent would stay
    // unseen.
    showcontainers(true);
    wavebanner = wavebannerscale = false;
    sendWave();
    shown->setActive(false);
    show(topwave, true);
    levelLoader.LoadWave();
    if (topwavenumber) topwavenumber->setText(std::to_string(levelLoader.wave));
}

void waveGenerator::sendWave() {
    levelLoader.LoadWave();
    const Wave w = wavesize(levelLoader.wave);
    // Adds to total rather than setting it, so it relies on the win or quitwave having cleared the
    // last wave's count.
    total += showfirst(warmEnemy, w.shooters);
    total += showfirst(coldEnemy, w.melee);
    total += showfirst(throwEnemy, w.throwers);
    showcasulties();
}

void waveGenerator::showcasulties() {
    if (casulties) casulties->setText(std::to_string(killed) + "/" + std::to_string(total));
}

void waveGenerator::updatecasulties() {
    // A member falling when no wave is counted (after a quit) counts for nothing, not as a win.
    if (total <= 0) return;
    killed += 1;
    showcasulties();
    // The cast avoids integer division, which would give 0 until the last kill. With 10 members
    // the ninth gives 0.9 and returns; the tenth gives exactly 1 and wins.
    const float progress = static_cast<float>(killed) / static_cast<float>(total);
    if (deads) deads->setValue(progress);
    if (progress < 1.0f) return;
    levelLoader.add(Key::wave, 1);
    invoke("wavecounter", kNextCountdown);
    if (deads) deads->setValue(0.0f);
    invoke("offtop", kTopwaveAfterWin);
    // From here until the next sendWave the guard at the top turns further deaths away, so one
    // wave cannot be won twice.
    killed = total = 0;
    showcars();
    show(block, false);
    show(quitbut, false);
}

void waveGenerator::offtop() { show(topwave, false); }

// ---- Giving up -----------------------------------------------------------------------------------------

void waveGenerator::quitwave() {
    // Stopped first, or the count would run on and raise the banner after the zone was given up.
    stopRoutine(countdown_);
    show(parentOf(timer), false);
    wavebanner = wavebannerscale = false;
    show(parentOf(wavenumber), false);
    show(topwave, false);
    show(block, false);
    show(quitbut, false);
    // Lets the next entry start a new countdown. The stored wave number is untouched, so the same
    // wave comes again.
    onwave = false;
    showcontainers(false);
    killed = total = 0;
    showcars();
}

void waveGenerator::showcontainers(bool on) {
    show(warmEnemy, on);
    show(coldEnemy, on);
    show(throwEnemy, on);
}

void waveGenerator::showcars() {
    show(car, true);
    if (player)
        if (auto* officer = player->getComponent<policemain>()) show(officer->car, true);
}

}  // namespace game
