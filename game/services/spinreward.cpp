/*
 * Runs a wheel whose prize is that of the last sector the pointer passed when the player fires.
 * The flags rot and end drive it: with both false, update turns the pointer and recomputes the
 * prize; shoot sets rot, so that the pointer freezes and the projectile flies; arrival swaps rot
 * for end. The video is then offered after a short delay, and its reward callback, givemoney, pays
 * the prize and clears both flags so the wheel can turn again.
 */
#include "game/services/spinreward.hpp"

#include <array>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiRect.hpp"
#include "game/services/InterstitialManager.hpp"
#include "game/services/RewardVideoManager.hpp"

namespace game {

namespace {
constexpr int kBaseSumMin = 350;
constexpr int kBaseSumEnd = 550;  // exclusive
constexpr float kShowAdDelaySeconds = 0.5f;

struct Sector {
    float from;  // degrees, exclusive
    float to;    // degrees, exclusive
    int multiple;
};
constexpr std::array<Sector, 8> kSectors{{
    {325.0f, 360.0f, 3}, {280.0f, 325.0f, 1}, {240.0f, 280.0f, 2}, {195.0f, 240.0f, 3},
    {150.0f, 195.0f, 1}, {105.0f, 150.0f, 3}, {60.0f, 105.0f, 1}, {8.0f, 55.0f, 2},
}};
}  // namespace

int spinPrizeMultiple(float angle) {
    // Both bounds are strict and neighbouring ranges only touch, so an angle matches one row at
    // most and the table's order does not matter. 300 gives 1, 250 gives 2, and exactly 280 gives
    // 0.
    for (const Sector& s : kSectors)
        if (angle > s.from && angle < s.to) return s.multiple;
    return 0;
}

void spinreward::start() {
    moneynum = random().rangeInt(kBaseSumMin, kBaseSumEnd);
    if (moneyearned) moneyearned->setText(std::string("$").append(std::to_string(moneynum)));
    engine::SceneObject* projectile = gun ? gun->child(0) : nullptr;
    if (!projectile) return;
    // On a UI panel the designer places the projectile with its rectangle; the flight works on the
    // transform and the rectangle follows it, so that the player sees it fly.
    if (auto* rect = projectile->getComponent<engine::UiRect>()) {
        engine::Vec2 p = rect->localPosition();
        projectile->setLocalPosition({p.x, p.y, projectile->localPosition().z});
    }
    // Read after the rectangle's position was copied in, since givemoney puts the projectile back
    // here.
    fpos = projectile->localPosition();
}

// Needs a gun with a child 0; both callers check this first.
void spinreward::placeProjectile(const engine::Vec3& local) {
    engine::SceneObject* projectile = gun->child(0);
    projectile->setLocalPosition(local);
    if (auto* rect = projectile->getComponent<engine::UiRect>()) rect->setLocalPosition({local.x, local.y});
}

void spinreward::update() {
    if (!gun) return;
    if (!rot && !end) {
        // Scaled by frame time: at 400 degrees per second a 0.02 s frame turns 8 degrees.
        gun->rotate(engine::Vec3::forward(), -turnSpeed * time().deltaTime(), true);
        pickPrize(gun->localEulerAngles().z);
    }
    engine::SceneObject* projectile = gun->child(0);
    if (rot && projectile) {
        engine::Vec3 p = projectile->localPosition();
        engine::Vec3 target{projectileStopX, p.y, p.z};
        placeProjectile(engine::moveTowards(p, target, projectileSpeed * time().deltaTime()));
        // The exact comparison relies on moveTowards landing on the target itself. Clearing rot
        // below keeps later frames from scheduling the offer again.
        if (projectile->localPosition() == target) {
            invoke("showad", kShowAdDelaySeconds);
            rot = false;
            end = true;
        }
    }
}

void spinreward::pickPrize(float angle) {
    // Between sectors the last prize passed stays selected.
    int multiple = spinPrizeMultiple(angle);
    if (multiple == 0) return;
    // With a base sum of 400, a pointer in a triple sector makes this 1200.
    rewarded = multiple * moneynum;
    if (moneyamount) moneyamount->setText(std::string("$").append(std::to_string(rewarded)));
}

// On a wheel already stopped the projectile is at its target, so the next update counts it as
// arrived and schedules the offer again.
void spinreward::shoot() { rot = true; }

void spinreward::close() {
    if (rot) return;
    // The video is offered 0.5 s after the stop; a player who closed the wheel in between has left it,
    // and a video popping up over the game (and paying a hidden panel) would be a surprise.
    cancelInvoke("showad");
    object().setActive(false);
    if (InterstitialManager::Instance) InterstitialManager::Instance->ShowInterstitialAd();
}

void spinreward::open() { object().setActive(true); }

void spinreward::showad() {
    RewardVideoManager* videos = RewardVideoManager::Instance;
    if (!videos) {
        engine::log::error("spinreward on " + object().path() + ": no RewardVideoManager; the prize cannot be offered");
        return;
    }
    videos->reward1.set("placement", "Reward-Spin");
    // The prize is read when the callback runs, not now; end keeps update from changing it in the
    // meantime.
    videos->ShowRewardAd(*this, lifetime_, [this] { givemoney(); });
}

void spinreward::givemoney() {
    levelLoader.add(Key::money, rewarded);
    object().setActive(false);
    rot = false;
    end = false;
    // Without this the next shot would start at the stop position and arrive at once.
    if (gun && gun->child(0)) placeProjectile(fpos);
}

void spinreward::describe(engine::TypeBuilder<spinreward>& t) {
    t.field("gun", &spinreward::gun)
        .field("moneyamount", &spinreward::moneyamount)
        .field("moneyearned", &spinreward::moneyearned)
        .field("turnSpeed", &spinreward::turnSpeed, {.unit = "degrees per second"})
        .field("projectileSpeed", &spinreward::projectileSpeed, {.min = 0, .unit = "local units per second"})
        .field("projectileStopX", &spinreward::projectileStopX, {.unit = "local units"})
        .state("rot", &spinreward::rot)
        .state("end", &spinreward::end)
        .state("moneynum", &spinreward::moneynum)
        .state("rewarded", &spinreward::rewarded)
        .op("shoot", &spinreward::shoot)
        .op("close", &spinreward::close)
        .op("open", &spinreward::open)
        .op("showad", &spinreward::showad);
}

}  // namespace game
