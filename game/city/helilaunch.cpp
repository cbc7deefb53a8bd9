// The helicopter launch half of the city hub: what a press on a helicopter's launch button does, how
// often a flight is free, and what is switched off during a flight and back on after it. The counters
// are not saved, so every run starts with a free flight.
#include "engine/core/SceneObject.hpp"
#include "game/city/cityupgrade.hpp"
#include "game/common/HelicopterLaunch.hpp"
#include "game/common/Show.hpp"
#include "game/player/policemain.hpp"
#include "game/services/InterstitialManager.hpp"
#include "game/services/RewardVideoManager.hpp"

namespace game {

namespace {

constexpr int kVideoPress = 1;  // the counter's value at the press that asks for a video

HelicopterLaunch* launchOf(engine::SceneObject* helicopter) {
    return helicopter ? helicopter->getComponent<HelicopterLaunch>() : nullptr;
}

}  // namespace

void cityupgrade::describeLaunch(engine::TypeBuilder<cityupgrade>& t) {
    t.state("helinum", &cityupgrade::helinum).state("heli1num", &cityupgrade::heli1num)
        .op("heligoon", &cityupgrade::heligoon).op("heligoff", &cityupgrade::heligoff)
        .op("heli1goon", &cityupgrade::heli1goon).op("heli1goff", &cityupgrade::heli1goff);
}

void cityupgrade::flightTraffic(bool swat, bool on) {
    showRegion1Group(on);
    if (swat) show(region2cars, on);
}

void cityupgrade::hideButtonsForFlight() {
    levelLoader.load(Key::cityupbutton);
    levelLoader.load(Key::carshopbutton);
    levelLoader.load(Key::helibutton);
    show(carclosebut, false);
    if (levelLoader.cityupbutton > 0) show(citybutton, false);
    if (levelLoader.helibutton > 0) show(helibut, false);
    if (levelLoader.carshopbutton > 0) show(carshopbutton, false);
}

void cityupgrade::heligoon() {
    auto* cop = getComponent<policemain>();
    if (cop && cop->oneshot) return;
    if (helinum == kVideoPress) {
        if (RewardVideoManager* videos = RewardVideoManager::Instance) {
            videos->reward1.set("placement", "heliMission");
            videos->ShowRewardAd(*this, lifetime_, [this] { heligoon1(); });
        }
        // With no video ready no flight starts, but the traffic and the buttons are off all the same.
        flightTraffic(/*swat=*/false, false);
    } else {
        HelicopterLaunch* launch = launchOf(heli);
        if (launch) launch->resettargets();
        showChild(helibut, 1, true);
        if (launch) launch->getonheli();
        flightTraffic(/*swat=*/false, false);
        if (InterstitialManager* ads = InterstitialManager::Instance) {
            ads->interstitial.set("placement", "cityUpgrade");
            ads->ShowInterstitialAd();
        }
    }
    ++helinum;
    hideButtonsForFlight();
    showChild(helibut, 0, false);
}

void cityupgrade::heligoon1() {
    stopheli = true;
    show(helibut, false);
    if (HelicopterLaunch* launch = launchOf(heli)) {
        launch->resettargets();
        launch->getonheli();
    }
}

void cityupgrade::heligoff() {
    levelLoader.load(Key::cityupbutton);
    levelLoader.load(Key::carshopbutton);
    levelLoader.load(Key::helibutton);
    if (auto* cop = getComponent<policemain>()) cop->getoutcar();
    show(carclosebut, true);
    levelLoader.load(Key::cityupgrade);
    if (levelLoader.cityupbutton > 0 && levelLoader.cityupgrade <= 1) show(citybutton, true);
    if (levelLoader.helibutton > 0 && helinum <= kVideoPress) show(helibut, true);
    if (levelLoader.carshopbutton > 0) show(carshopbutton, true);
    flightTraffic(/*swat=*/false, true);
}

void cityupgrade::heli1goon() {
    auto* cop = getComponent<policemain>();
    if (cop && cop->oneshot) return;
    if (heli1num == kVideoPress) {
        if (RewardVideoManager* videos = RewardVideoManager::Instance) {
            videos->reward1.set("placement", "heliMission");
            videos->ShowRewardAd(*this, lifetime_, [this] { heli1goon1(); });
        }
        flightTraffic(/*swat=*/true, false);
    } else {
        showChild(helibut1, 1, true);
        if (HelicopterLaunch* launch = launchOf(heli1)) launch->getonheli1();
        flightTraffic(/*swat=*/true, false);
        if (InterstitialManager* ads = InterstitialManager::Instance) {
            ads->interstitial.set("placement", "cityUpgrade");
            ads->ShowInterstitialAd();
        }
    }
    ++heli1num;
    hideButtonsForFlight();
    showChild(helibut1, 0, false);
    show(helibut1, false);
}

void cityupgrade::heli1goon1() {
    stopheli1 = true;
    show(helibut1, false);
    if (HelicopterLaunch* launch = launchOf(heli1)) launch->getonheli1();
}

void cityupgrade::heli1goff() {
    levelLoader.load(Key::helibutton);
    if (auto* cop = getComponent<policemain>()) cop->getoutcar();
    show(carclosebut, true);
    if (levelLoader.helibutton > 0 && heli1num <= kVideoPress) show(helibut1, true);
    flightTraffic(/*swat=*/true, true);
}

}  // namespace game
