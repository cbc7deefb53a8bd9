// The city hub, on the officer: the city level (two new districts, bought on the city-upgrade panel
// for money or a rewarded video), which group of fleeing cars runs in region 1, and the city's screen
// buttons that other components show and hide. The car shop and the helicopter launch live on the
// same component.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/services/LifetimeToken.hpp"
#include "engine/ui/Text.hpp"
#include "game/city/carcheck.hpp"
#include "game/city/seacheck.hpp"
#include "game/common/CityHub.hpp"
#include "game/state/LevelLoader.hpp"

namespace game {

class JoystickCore;

class cityupgrade : public engine::Component, public CityHub {
public:
    static constexpr int kLevel1Price = 750;
    static constexpr int kLevel2Price = 2000;
    static constexpr float kDropHeight = 30.0f;  // metres above its place a new district starts
    static constexpr float kDropSpeed = 40.0f;   // metres per second: in place after 0.75 s

    LevelLoader levelLoader{this};

    // ---- Scene references ------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> iheli;      // panel icon: the next level brings the helicopter
    engine::Ref<engine::SceneObject> iheavycar;  // panel icon: the next level brings the heavy cars
    engine::Ref<engine::SceneObject> helibut;    // helicopter 1's launch button; child 0 a marker
    engine::Ref<engine::SceneObject> helibut1;   // helicopter 2's launch button; child 0 a marker
    engine::Ref<engine::SceneObject> citybutton; // the city-upgrade button; child 0 a marker
    engine::Ref<engine::SceneObject> carshopbutton;
    engine::Ref<engine::SceneObject> cityupgradepanel;
    engine::Ref<engine::SceneObject> carclosebut;
    engine::Ref<engine::Text> cityupmoney;  // price of the next level
    engine::Ref<engine::Text> cityuplvl;    // "LEVEL 1" / "LEVEL 2"
    engine::Ref<engine::SceneObject> level1active, level1deactive;  // the first district, what it replaces
    engine::Ref<engine::SceneObject> level2active, level2deactive;  // the second district, what it replaces
    engine::Ref<engine::SceneObject> heli, heli1;  // helicopters 1 and 2; heli comes with city level 1
    engine::Ref<carcheck> region1cars;   // region 1's normal fleeing cars
    engine::Ref<engine::SceneObject> region2cars;
    engine::Ref<seacheck> region1heavy;  // region 1's heavy fleeing cars

    // The car shop (carshop.cpp): its panel, the four cars' captions, the video icons of cars 2..4,
    // car 4's video count, and the joystick told about a newly chosen car.
    engine::Ref<engine::SceneObject> carshoppanel;
    std::vector<engine::Ref<engine::Text>> carbutt;
    std::vector<engine::Ref<engine::SceneObject>> carbuttad;
    engine::Ref<engine::Text> numadcar;
    engine::Ref<JoystickCore> joystickmovement;

    // ---- State -------------------------------------------------------------------------------------
    bool stopheli = false, stopheli1 = false;  // a helicopter flight was granted by a video
    int helinum = 0, heli1num = 0;  // launch presses this run that passed the first check (not saved)
    int cardeactive = 0;  // the region-1 group running: 1 normal cars, 2 heavy cars, 0 none chosen yet

    // The panel's buy button: the next city level for 750, then 2000; short money does nothing.
    void moneyactivate();
    // The panel's video button: the next city level for a rewarded video ("cityUpgrade").
    void watchadactive();
    // Region-1 traffic, asked by the chase: the next group at random (the old one keeps running),
    // the normal group, the current group back on, the current group off (with an interstitial).
    void activeheavy();
    void activenormal();
    void onCars();
    void offcars();
    // The city panel's close button: the district alarm on the same object ends the city view (and
    // hides the panel); the city button opens both through the alarm's cameraout.
    void camin();
    // The guide arrow's last tutorial step shows the button's marker.
    engine::SceneObject* cityButton() const override { return citybutton; }
    // The car shop's buttons: open and close the panel; choose car 1..4, or watch the video that
    // unlocks it (car 4 takes two).
    void carshopopen();
    void carshopclose();
    void firstcar();
    void secondcar();
    void thirdcar();
    void fourthcar();
    // The helicopters' launch buttons (helilaunch.cpp): the first press of a run is free, the second
    // asks for a video ("heliMission"), later ones are free again; the street traffic and the city's
    // buttons go off for the flight. The helicopter calls heligoff / heli1goff when its flight ends.
    void heligoon();
    void heligoff();
    void heli1goon();
    void heli1goff();

    void start() override;

    static void describe(engine::TypeBuilder<cityupgrade>& t);

private:
    static void describeCarShop(engine::TypeBuilder<cityupgrade>& t);
    static void describeLaunch(engine::TypeBuilder<cityupgrade>& t);
    void heligoon1();
    void heli1goon1();
    // Launch steps both helicopters share: the flight's traffic off or on, the screen buttons hidden.
    void flightTraffic(bool swat, bool on);
    void hideButtonsForFlight();
    void carpanelup();
    void choosecar(int k);
    void caption(int k, const char* text);
    void captions(int chosen);
    void hideVideoIcon(int car);
    void secondw();
    void thirdw();
    void fourhw();
    bool carShopWarned_ = false;  // a missing caption or icon is said once

    // Raises the city level by one and applies it.
    void activelevel();
    // The new district falls from 30 m above into its place.
    engine::Routine DoCheck(engine::Ref<engine::SceneObject> district);
    void showRegion1Group(bool on);
    void chooseRegion1Group(bool activateNormal);

    engine::LifetimeToken lifetime_;  // drops a video reward that arrives after the officer is gone
};

}  // namespace game
