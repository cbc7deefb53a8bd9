/*
 * Runs the adoption offer as a chain: start closes the spot by rank or by an existing dog, the
 * trigger callbacks toggle the panel, and adopt passes adopt1 to the rewarded video as its
 * callback. adopt1 raises the same count that start tests.
 */
#include "game/player/dogunlock.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "game/common/Show.hpp"
#include "game/services/RewardVideoManager.hpp"

namespace game {

namespace {
constexpr int kOpensAbove = 4;  // rank
// Trigger volumes tagged "police" are ignored, so one of them leaving cannot close the offer while
// his solid collider is still on the spot.
bool isOfficer(const engine::Collider& c) { return !c.isTrigger && c.object().compareTag("police"); }
}  // namespace

void dogunlock::describe(engine::TypeBuilder<dogunlock>& t) {
    t.field("canv", &dogunlock::canv)
        .field("realdog", &dogunlock::realdog)
        .op("adopt", &dogunlock::adopt)
        .op("adopt1", &dogunlock::adopt1)
        .op("Loadrank", &dogunlock::Loadrank)
        .op("LoadDog", &dogunlock::LoadDog);
}

void dogunlock::start() {
    Loadrank();
    // Rank 4 still closes the spot; rank 5 is the first to pass.
    if (levelLoader.rank <= kOpensAbove) object().setActive(false);
    LoadDog();
    if (levelLoader.dog > 0) object().setActive(false);
}

void dogunlock::onTriggerEnter(engine::Collider& other) {
    if (isOfficer(other)) show(canv, true);
}

void dogunlock::onTriggerExit(engine::Collider& other) {
    if (isOfficer(other)) show(canv, false);
}

void dogunlock::adopt() {
    RewardVideoManager* videos = RewardVideoManager::Instance;
    if (!videos) return;
    videos->reward1.set("placement", "RW-DOG");
    videos->ShowRewardAd(*this, lifetime_, [this] { adopt1(); });
}

void dogunlock::adopt1() {
    levelLoader.add(Key::dog, 1);
    // The offer may sit outside the spot (a screen panel): it goes with the spot, as leaving would.
    show(canv, false);
    object().setActive(false);
    if (realdog) {
        // Placed before it is shown, so the dog never appears at its old position.
        realdog->setPosition(object().position());
        realdog->setActive(true);
    }
}

}  // namespace game
