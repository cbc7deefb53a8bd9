// The officer's two periodic offers of a rewarded video: the double-speed prompt, shown every 45 s to
// a slow officer on foot once the first station stands, and the reward offer (money or the katana),
// counting down 7 s at most every 60 s once the station has two levels, until the player takes one.
#pragma once

#include "engine/core/Routine.hpp"
#include "engine/services/LifetimeToken.hpp"

namespace game {

class policemain;

class VideoOffers {
public:
    explicit VideoOffers(policemain& officer) : officer_(officer) {}

    // Per frame: shows whichever offer is due.
    void update();
    // The walk button: a video for double speed; the interstitial cooldown starts again.
    void doublespeed();
    // Its reward: speed 0.08 for 120 s ("downspeed" then sets 0.05).
    void doublespeed1();
    // The offer's button: a video for what it offers; no more offers in this scene.
    void rvfade();
    // The money offer's reward: 500 more saved money.
    void moneyclaim();

private:
    void walkprompt();
    void rewardoffer();
    engine::Routine Fade();
    void hideoffer();

    policemain& officer_;
    engine::LifetimeToken lifetime_;  // drops rewards that arrive after the officer is gone
};

}  // namespace game
