/*
 * Shows two timed video offers and hands out what they earn. update() tests both each frame
 * against times kept in policemain, `walktime` and `fadervtime`, which move forward once an offer
 * has been considered. The reward offer marks its kind in `katanarv` or `moneyrv`; rvfade() reads
 * those flags and hideoffer() clears them, whether the countdown ran out or the button was
 * pressed.
 */
#include "game/player/officer/VideoOffers.hpp"

#include <string>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Text.hpp"
#include "game/common/Show.hpp"
#include "game/player/VehicleMode.hpp"
#include "game/player/policemain.hpp"
#include "game/services/InterstitialManager.hpp"
#include "game/services/RewardVideoManager.hpp"

namespace game {

namespace {

constexpr float kDoubleSpeed = 0.08f;
constexpr float kWalkPromptBelow = 0.06f;   // the prompt only tempts a slow officer
constexpr double kWalkPromptEvery = 45.0;   // seconds
constexpr float kWalkPromptShown = 15.0f;   // seconds
constexpr float kDoubleSpeedLasts = 120.0f; // seconds
constexpr double kRewardOfferEvery = 60.0;  // seconds
constexpr int kFadeCountdown = 6;           // the offer counts 6 down to 0, one per second
constexpr int kMoneyOffer = 500;

}  // namespace

void VideoOffers::update() {
    walkprompt();
    rewardoffer();
}

// An early return leaves `walktime` as it is, so the test repeats each frame and the prompt comes
// as soon as he walks slowly again. A start speed of 0.055 + 0.003 = 0.058 (one upgrade) still
// gets it; two upgrades give 0.061 and do not.
void VideoOffers::walkprompt() {
    policemain& o = officer_;
    const double now = o.time().time();
    if (now <= o.walktime) return;
    if (VehicleMode::boarded(o)) return;  // driving or flying: the timer waits for him to walk again
    if (o.speed >= kWalkPromptBelow) return;
    o.Loadbase();
    if (o.levelLoader.baseunlock > 0) {
        show(o.walkbutton, true);
        o.invoke("offwalk", kWalkPromptShown);
    }
    o.walktime = now + kWalkPromptEvery;
}

void VideoOffers::rewardoffer() {
    policemain& o = officer_;
    const double now = o.time().time();
    if (now <= o.fadervtime || o.onefade) return;
    o.Loadbase();
    if (o.levelLoader.baseunlock > 1) {
        show(o.fadeRV, true);
        if (o.random().rangeInt(0, 2) == 1) {
            o.katanarv = true;
            showChild(o.fadeRV, 4, true);
            showChild(o.fadeRV, 5, true);
        } else {
            o.moneyrv = true;
            showChild(o.fadeRV, 0, true);
            showChild(o.fadeRV, 1, true);
        }
        o.startRoutine(Fade());
    }
    // Set also when the station is too low, so the save is read again only after 60 s. A shown
    // offer lasts 7 s and is gone well before the next.
    o.fadervtime = now + kRewardOfferEvery;
}

engine::Routine VideoOffers::Fade() {
    policemain& o = officer_;
    engine::Text* countdown = nullptr;
    if (o.fadeRV && o.fadeRV->child(3)) countdown = o.fadeRV->child(3)->getComponentInChildren<engine::Text>(true);
    // Counting 6 to 0 takes seven waits of one second. After rvfade() this loop still runs on; its
    // final hideoffer() then has no newer offer to hide, as `onefade` bars further ones.
    for (int left = kFadeCountdown; left >= 0; --left) {
        if (countdown) countdown->setText(std::to_string(left));
        co_await engine::wait(1.0f);
    }
    hideoffer();
}

void VideoOffers::hideoffer() {
    policemain& o = officer_;
    show(o.fadeRV, false);
    o.katanarv = false;
    o.moneyrv = false;
    for (std::size_t i : {0u, 1u, 4u, 5u}) showChild(o.fadeRV, i, false);
}

void VideoOffers::doublespeed() {
    policemain& o = officer_;
    if (RewardVideoManager* videos = RewardVideoManager::Instance) {
        videos->reward1.set("placement", "doubleSpeed");
        videos->ShowRewardAd(o, lifetime_, [this] { doublespeed1(); });
    }
    if (InterstitialManager::Instance) InterstitialManager::Instance->m_LastTimeUsed = o.time().time();
}

void VideoOffers::doublespeed1() {
    policemain& o = officer_;
    o.speed = kDoubleSpeed;
    show(o.walkbutton, false);
    o.invoke("downspeed", kDoubleSpeedLasts);
}

void VideoOffers::rvfade() {
    policemain& o = officer_;
    RewardVideoManager* videos = RewardVideoManager::Instance;
    if (o.moneyrv && videos) {
        videos->reward1.set("placement", "moneyRV-fade");
        videos->ShowRewardAd(o, lifetime_, [this] { moneyclaim(); });
    }
    if (o.katanarv && videos) {
        videos->reward1.set("placement", "KatanaRV");
        videos->ShowRewardAd(o, lifetime_, [&o] { o.katanaclaim(); });
    }
    // Comes after both tests above, since it clears the flags they read.
    hideoffer();
    o.onefade = true;
}

void VideoOffers::moneyclaim() { officer_.levelLoader.add(Key::money, kMoneyOffer); }

}  // namespace game
