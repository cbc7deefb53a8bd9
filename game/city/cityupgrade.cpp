/*
 * Keeps the city at its saved level and decides which traffic runs in region 1. On start the
 * districts, labels and icons are rebuilt from the saved keys; buying with money and watching a
 * video both lead to activelevel(), which saves the next level and lets the new district fall into
 * place through DoCheck(). The traffic methods share cardeactive: starting a group records it
 * there, and onCars() and offcars() switch only the recorded group. Keys are loaded right before
 * they are tested, because other components may have saved them since.
 */
#include "game/city/cityupgrade.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/ui/Text.hpp"
#include "game/city/carcheck.hpp"
#include "game/city/seacheck.hpp"
#include "game/common/DistrictAlarm.hpp"
#include "game/common/Show.hpp"
#include "game/services/InterstitialManager.hpp"
#include "game/services/RewardVideoManager.hpp"
#include "game/services/reportevent.hpp"

namespace game {

namespace {

// Labels are optional: an unset one is passed over.
void say(engine::Text* label, const char* text) {
    if (label) label->setText(text);
}

void requestInterstitial(const char* placement) {
    if (InterstitialManager* ads = InterstitialManager::Instance) {
        ads->interstitial.set("placement", placement);
        ads->ShowInterstitialAd();
    }
}

}  // namespace

void cityupgrade::describe(engine::TypeBuilder<cityupgrade>& t) {
    t.field("iheli", &cityupgrade::iheli).field("iheavycar", &cityupgrade::iheavycar)
        .field("helibut", &cityupgrade::helibut).field("helibut1", &cityupgrade::helibut1)
        .field("citybutton", &cityupgrade::citybutton).field("carshopbutton", &cityupgrade::carshopbutton)
        .field("cityupgradepanel", &cityupgrade::cityupgradepanel).field("carclosebut", &cityupgrade::carclosebut)
        .field("cityupmoney", &cityupgrade::cityupmoney).field("cityuplvl", &cityupgrade::cityuplvl)
        .field("level1active", &cityupgrade::level1active).field("level1deactive", &cityupgrade::level1deactive)
        .field("level2active", &cityupgrade::level2active).field("level2deactive", &cityupgrade::level2deactive)
        .field("heli", &cityupgrade::heli).field("heli1", &cityupgrade::heli1)
        .field("region1cars", &cityupgrade::region1cars).field("region2cars", &cityupgrade::region2cars)
        .field("region1heavy", &cityupgrade::region1heavy)
        .state("stopheli", &cityupgrade::stopheli).state("stopheli1", &cityupgrade::stopheli1)
        .state("cardeactive", &cityupgrade::cardeactive)
        .op("moneyactivate", &cityupgrade::moneyactivate).op("watchadactive", &cityupgrade::watchadactive)
        .op("activeheavy", &cityupgrade::activeheavy).op("activenormal", &cityupgrade::activenormal)
        .op("onCars", &cityupgrade::onCars).op("offcars", &cityupgrade::offcars)
        .op("camin", &cityupgrade::camin);
    describeCarShop(t);
    describeLaunch(t);
}

// Restores the finished state directly, without the fall that activelevel() plays for a fresh
// purchase.
void cityupgrade::start() {
    carpanelup();
    levelLoader.load(Key::cityupgrade);
    const int level = levelLoader.cityupgrade;
    if (level == 1) {
        show(level1active, true);
        show(level1deactive, false);
        show(heli, true);
        // The labels name the next level, not the current one. Their prices are typed out here and
        // in activelevel(), so a change to kLevel1Price or kLevel2Price has to be repeated in
        // both.
        say(cityupmoney, "2000");
        say(cityuplvl, "LEVEL 2");
        show(iheli, false);
        show(iheavycar, true);
    } else if (level >= 2) {
        show(citybutton, false);
        show(level1active, true);
        show(level1deactive, false);
        show(heli, true);
        show(level2active, true);
        show(level2deactive, false);
        // The labels keep the scene's texts: the panel is never offered again.
        show(iheli, false);
        show(iheavycar, false);
    } else {
        say(cityupmoney, "750");
        say(cityuplvl, "LEVEL 1");
        show(iheli, true);
        show(iheavycar, false);
    }

    levelLoader.load(Key::heavycars);
    // activelevel() sets this key on reaching city level 2; until then region 1 has only its
    // normal cars.
    if (levelLoader.heavycars == 1) {
        chooseRegion1Group(/*activateNormal=*/false);
    } else {
        if (region1cars) show(&region1cars->object(), true);
        cardeactive = 1;
    }

    levelLoader.load(Key::rank);
    levelLoader.load(Key::carshopbutton);
    if (levelLoader.rank > 4 && levelLoader.carshopbutton != 1) {
        levelLoader.carshopbutton = 1;
        levelLoader.save(Key::carshopbutton);
        show(carshopbutton, true);
    }
}

// Level and money are both checked before anything is taken, so a finished city costs nothing. At
// level 1 with 2100 money the price is 2000, 100 remains and the city goes to level 2.
void cityupgrade::moneyactivate() {
    levelLoader.load(Key::cityupgrade);
    const int level = levelLoader.cityupgrade;
    if (level != 0 && level != 1) return;
    const int price = level == 0 ? kLevel1Price : kLevel2Price;
    levelLoader.load(Key::money);
    // Having exactly the price is enough.
    if (levelLoader.money < price) return;
    levelLoader.add(Key::money, -price);
    activelevel();
}

void cityupgrade::watchadactive() {
    levelLoader.load(Key::cityupgrade);
    // Lets levels 0 and 1 through, the same two that can be bought with money.
    if (levelLoader.cityupgrade > 1) return;
    if (RewardVideoManager* videos = RewardVideoManager::Instance) {
        videos->reward1.set("placement", "cityUpgrade");
        videos->ShowRewardAd(*this, lifetime_, [this] { activelevel(); });
    }
}

// Reads the level again instead of taking it from the caller, because a video reward arrives
// later. If the level was bought meanwhile, the reward raises the new one; at level 2 neither
// branch matches and nothing happens.
void cityupgrade::activelevel() {
    levelLoader.load(Key::cityupgrade);
    const int level = levelLoader.cityupgrade;
    if (level == 0) {
        show(iheli, false);
        show(iheavycar, true);
        // Lifted before it is shown, so the district is not seen in its final place before the
        // fall.
        if (level1active) level1active->setLocalPosition({0.0f, kDropHeight, 0.0f});
        show(level1active, true);
        show(level1deactive, false);
        // Saved before the fall begins, so quitting in mid-air does not lose the level.
        levelLoader.cityupgrade = 1;
        levelLoader.save(Key::cityupgrade);
        show(heli, true);
        if (level1active) startRoutine(DoCheck(level1active));
        say(cityupmoney, "2000");
        say(cityuplvl, "LEVEL 2");
        levelLoader.helidanger = 1;
        levelLoader.save(Key::helidanger);
        levelLoader.helibutton = 1;
        levelLoader.save(Key::helibutton);
        // Child 0 is the marker on the launch button; the button object itself is not switched
        // here.
        showChild(helibut, 0, true);
        if (auto* report = getComponent<reportevent>()) report->reportfinish6();
    } else if (level == 1) {
        if (level2active) level2active->setLocalPosition({0.0f, kDropHeight, 0.0f});
        show(level1active, true);
        show(level1deactive, false);
        show(level2active, true);
        show(level2deactive, false);
        levelLoader.cityupgrade = 2;
        levelLoader.save(Key::cityupgrade);
        if (level2active) startRoutine(DoCheck(level2active));
        say(cityupmoney, "满了");
        // The normal group goes off as the heavy one takes over, and cardeactive must change with
        // it, or onCars() would bring the normal cars back.
        if (region1cars) show(&region1cars->object(), false);
        cardeactive = 2;
        levelLoader.heavycars = 1;
        levelLoader.save(Key::heavycars);
        if (region1heavy) {
            show(&region1heavy->object(), true);
            region1heavy->activatecar();
        }
        show(citybutton, false);
        show(iheli, false);
        show(iheavycar, false);
    }
}

// The district rests at its parent's origin, wherever the fall began. The reference is taken by
// value, so the routine keeps its own across frames.
engine::Routine cityupgrade::DoCheck(engine::Ref<engine::SceneObject> district) {
    const engine::Vec3 place{0.0f, 0.0f, 0.0f};
    // Ends at once if the district is destroyed meanwhile: nothing is left to move.
    while (district && district->localPosition() != place) {
        // The loop's exact comparison works because moveTowards stops on the target instead of
        // passing it. At 60 frames per second a step is about 0.67 m.
        district->setLocalPosition(engine::moveTowards(district->localPosition(), place, kDropSpeed * time().deltaTime()));
        co_await engine::nextFrame();
    }
}

// At start activateNormal is false because carcheck releases its first car in its own start() from
// rank 5 on; asking here as well could send out two.
void cityupgrade::chooseRegion1Group(bool activateNormal) {
    // The upper bound is excluded, so this draws 0 or 1 and each group has an even chance.
    if (random().rangeInt(0, 2) == 1) {
        if (region1heavy) region1heavy->activatecar();
        cardeactive = 2;
    } else {
        if (region1cars) {
            show(&region1cars->object(), true);
            if (activateNormal) region1cars->activatecar();
        }
        cardeactive = 1;
    }
}

void cityupgrade::activeheavy() { chooseRegion1Group(/*activateNormal=*/true); }

// Only shows the group and records it; no further car is released.
void cityupgrade::activenormal() {
    if (region1cars) show(&region1cars->object(), true);
    cardeactive = 1;
}

// While cardeactive is 0 neither line applies. The group not recorded stays as it is, even if it
// is still running.
void cityupgrade::showRegion1Group(bool on) {
    if (cardeactive == 2 && region1heavy) show(&region1heavy->object(), on);
    if (cardeactive == 1 && region1cars) show(&region1cars->object(), on);
}

void cityupgrade::onCars() { showRegion1Group(true); }

void cityupgrade::offcars() {
    // Traffic goes off before the ad is requested, so this does not depend on an ad manager being
    // there.
    showRegion1Group(false);
    requestInterstitial("limoChase");
}

void cityupgrade::camin() {
    // Without an alarm on the officer's object the button does nothing.
    if (auto* alarm = object().getComponent<DistrictAlarm>()) alarm->camerain();
}

}  // namespace game
