// The car shop half of the city hub: which of the four police cars the officer drives. Car 1 is always
// there; cars 2 and 3 come for one video each, car 4 for two ("carad" counts them across restarts).
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/city/cityupgrade.hpp"
#include "game/common/Drivable.hpp"
#include "game/common/Show.hpp"
#include "game/player/JoystickCore.hpp"
#include "game/player/policemain.hpp"
#include "game/services/InterstitialManager.hpp"
#include "game/services/RewardVideoManager.hpp"

namespace game {

namespace {

constexpr const char* kChoose = "选择";
constexpr const char* kInUse = "使用中";
constexpr int kCars = 4;

// Without an ad manager the tap goes on silently; the placement is set before the ad is requested.
void tapInterstitial() {
    if (InterstitialManager* ads = InterstitialManager::Instance) {
        ads->interstitial.set("placement", "UiTap");
        ads->ShowInterstitialAd();
    }
}

}  // namespace

void cityupgrade::describeCarShop(engine::TypeBuilder<cityupgrade>& t) {
    t.field("carshoppanel", &cityupgrade::carshoppanel).field("carbutt", &cityupgrade::carbutt)
        .field("carbuttad", &cityupgrade::carbuttad).field("numadcar", &cityupgrade::numadcar)
        .field("joystickmovement", &cityupgrade::joystickmovement)
        .op("carshopopen", &cityupgrade::carshopopen).op("carshopclose", &cityupgrade::carshopclose)
        .op("firstcar", &cityupgrade::firstcar).op("secondcar", &cityupgrade::secondcar)
        .op("thirdcar", &cityupgrade::thirdcar).op("fourthcar", &cityupgrade::fourthcar)
        .op("secondw", &cityupgrade::secondw).op("thirdw", &cityupgrade::thirdw).op("fourhw", &cityupgrade::fourhw);
}

// Rebuilds the shop from the saved keys at start. Captions and icons of cars still locked are left
// as the scene has them.
void cityupgrade::carpanelup() {
    levelLoader.load(Key::car);
    levelLoader.load(Key::car2);
    levelLoader.load(Key::car3);
    levelLoader.load(Key::car4);
    levelLoader.load(Key::carad);
    // Car numbers count from 1 and caption indices from 0, so the key car2 belongs to caption 1.
    if (levelLoader.car2 == 1) {
        caption(1, kChoose);
        hideVideoIcon(1);
    }
    if (levelLoader.car3 == 1) {
        caption(2, kChoose);
        hideVideoIcon(2);
    }
    if (levelLoader.car4 == 1) {
        caption(3, kChoose);
        hideVideoIcon(3);
        if (numadcar) show(&numadcar->object(), false);
    }
    // Must come after the unlock captions, since it overwrites one of them: with car = 1 and car2
    // = 1, caption 1 first reads "choose" and then "in use".
    caption(levelLoader.car, kInUse);
    // Shows the halfway count only at exactly 1; at 2 car 4 is unlocked and the counter is hidden
    // above.
    if (levelLoader.carad == 1 && numadcar) numadcar->setText("1/2");
}

// Car 1 has no icon, so hideVideoIcon(2) reaches carbuttad[1]. A short list or an unset entry is
// skipped and the unlock itself goes on.
void cityupgrade::hideVideoIcon(int car) {
    const int at = car - 1;  // cars 2..4 have icons 0..2
    if (at >= 0 && at < static_cast<int>(carbuttad.size()) && carbuttad[static_cast<std::size_t>(at)]) {
        show(carbuttad[static_cast<std::size_t>(at)], false);
    } else if (!carShopWarned_) {
        // The flag is shared with caption(), so the first gap found by either one silences later
        // warnings from both.
        carShopWarned_ = true;
        engine::log::warning(object().path() + ": cityupgrade.carbuttad has no video icon " + std::to_string(at) +
                             "; the car shop leaves it out");
    }
}

// Takes the index from 0. The range check also covers a saved car number outside the list, which
// carpanelup() passes on unchecked.
void cityupgrade::caption(int k, const char* text) {
    if (k >= 0 && k < static_cast<int>(carbutt.size()) && carbutt[static_cast<std::size_t>(k)]) {
        carbutt[static_cast<std::size_t>(k)]->setText(text);
    } else if (!carShopWarned_) {
        carShopWarned_ = true;
        engine::log::warning(object().path() + ": cityupgrade.carbutt has no caption " + std::to_string(k) +
                             "; the car shop leaves it out");
    }
}

void cityupgrade::captions(int chosen) {
    // After any choice every caption reads "choose", locked cars' too; their video icon stays.
    for (int k = 0; k < kCars; ++k) caption(k, k == chosen ? kInUse : kChoose);
}

// Every choice ends here, whether the car was already unlocked or has just been earned; k counts
// from 0 and no unlock is tested, so callers check first. The key is saved before the officer and
// the joystick are told, so whatever reads it from then on finds the new car.
void cityupgrade::choosecar(int k) {
    levelLoader.car = k;
    levelLoader.save(Key::car);
    captions(k);
    auto* cop = getComponent<policemain>();
    if (cop) cop->ranktext();
    if (joystickmovement) joystickmovement->caron();
    // The newly chosen car lets the officer out beside it, whether or not he was driving.
    if (cop && cop->car)
        if (Drivable* chosen = cop->car->getComponent<Drivable>()) chosen->getout();
}

void cityupgrade::firstcar() { choosecar(0); }

// An unlocked car is chosen at once. Otherwise the tap only asks for a video, and the car changes
// when the reward calls secondw(); with no video manager nothing happens.
void cityupgrade::secondcar() {
    levelLoader.load(Key::car2);
    if (levelLoader.car2 == 1) return choosecar(1);
    if (RewardVideoManager* videos = RewardVideoManager::Instance) {
        videos->reward1.set("placement", "newpoliceCar");
        // The lifetime token goes along because the callback holds this and may run much later.
        videos->ShowRewardAd(*this, lifetime_, [this] { secondw(); });
    }
}

void cityupgrade::thirdcar() {
    levelLoader.load(Key::car3);
    if (levelLoader.car3 == 1) return choosecar(2);
    if (RewardVideoManager* videos = RewardVideoManager::Instance) {
        videos->reward1.set("placement", "cityUpgrade");
        videos->ShowRewardAd(*this, lifetime_, [this] { thirdw(); });
    }
}

void cityupgrade::fourthcar() {
    levelLoader.load(Key::car4);
    if (levelLoader.car4 == 1) return choosecar(3);
    if (RewardVideoManager* videos = RewardVideoManager::Instance) {
        videos->reward1.set("placement", "carReward");
        videos->ShowRewardAd(*this, lifetime_, [this] { fourhw(); });
    }
}

// The reward saves the unlock first and then chooses the car, so the player needs no second tap.
void cityupgrade::secondw() {
    levelLoader.car2 = 1;
    levelLoader.save(Key::car2);
    hideVideoIcon(1);
    choosecar(1);
}

void cityupgrade::thirdw() {
    levelLoader.car3 = 1;
    levelLoader.save(Key::car3);
    hideVideoIcon(2);
    choosecar(2);
}

// Runs once per watched video. The first finds carad at 0, stores 1, shows "1/2" and returns with
// car 4 still locked; the second finds 1, stores 2, unlocks the car and chooses it. The key is
// loaded afresh, so the two videos may lie in different runs.
void cityupgrade::fourhw() {
    levelLoader.load(Key::carad);
    if (levelLoader.carad != 1) {
        levelLoader.carad = 1;
        levelLoader.save(Key::carad);
        if (numadcar) numadcar->setText("1/2");
        return;
    }
    levelLoader.carad = 2;
    levelLoader.save(Key::carad);
    levelLoader.car4 = 1;
    levelLoader.save(Key::car4);
    hideVideoIcon(3);
    // The counter has its own object beside the icon, so it is hidden separately.
    if (numadcar) show(&numadcar->object(), false);
    choosecar(3);
}

void cityupgrade::carshopopen() {
    show(carshoppanel, true);
    tapInterstitial();
}

void cityupgrade::carshopclose() {
    show(carshoppanel, false);
    tapInterstitial();
}

}  // namespace game
