// What the bot knows how to do, one small strategy per thing a player does. A feature the bot must
// use adds one here (a shop's button, a pad to stand on) and a line in defaultStrategies().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/bot/Bot.hpp"
#include "engine/core/Ref.hpp"

namespace bot {

// An errand on foot (walking to a pad, a criminal, a yard) waits while he is in a vehicle: the thumb
// would steer the vehicle there, where nothing is done from its seat, and he would never get out.
class OnFoot : public Strategy {
public:
    explicit OnFoot(std::unique_ptr<Strategy> errand) : errand_(std::move(errand)) {}
    const char* name() const override { return errand_->name(); }
    std::optional<Intent> next(View& view) override;

private:
    std::unique_ptr<Strategy> errand_;
};

// With nothing else to do (every criminal of the run jailed, nothing he can pay for), he stands on the
// street's repeating money pad now and then; the video strategy presses its offer. Money from a video
// gets a stalled run going again.
class WatchForMoney : public Strategy {
public:
    const char* name() const override { return "watch a video for money"; }
    std::optional<Intent> next(View& view) override;

private:
    double restUntil_ = 0.0;
    bool approaching_ = false;  // walking onto the pad, not standing on it since the last visit
    bool steppingOff_ = false;  // leaving the pad's trigger to step on anew
};

// Presses a shown button bound to one of `ops` ("Type.op"), the first of the list that has one.
class PressButtons : public Strategy {
public:
    PressButtons(const char* name, std::vector<std::string> ops) : name_(name), ops_(std::move(ops)) {}
    const char* name() const override { return name_; }
    std::optional<Intent> next(View& view) override;

private:
    const char* name_;
    std::vector<std::string> ops_;
};

// Walks into the nearest prison's delivery pad: when the stack is full, or (`whenAny`) when anyone is
// on it and nobody is left to arrest.
class Deliver : public Strategy {
public:
    explicit Deliver(bool whenAny) : whenAny_(whenAny) {}
    const char* name() const override { return whenAny_ ? "deliver the rest" : "deliver"; }
    std::optional<Intent> next(View& view) override;

private:
    bool whenAny_;
};

// Runs into the nearest criminal he may arrest (free, not a kidnapper) while the stack has room.
// Criminals in the district opened last come first.
class Arrest : public Strategy {
public:
    const char* name() const override { return "arrest"; }
    std::optional<Intent> next(View& view) override;
};

// Follows the tutorial's guide line while it guides: runs into the criminal it points at and, with
// three on the stack, walks into the prison it then points at; while the line waits after an arrest,
// the bot waits with it (the barrier keeps the other criminals out of reach anyway).
class FollowGuideLine : public Strategy {
public:
    const char* name() const override { return "follow the guide line"; }
    std::optional<Intent> next(View& view) override;
};

// A rewarded video asked for with a press. One that has not paid in a few seconds (none plays: no ad
// could fill) is given up, and the offer rests a while, so that it does not hold the bot.
class VideoAsk {
public:
    // Gives up an unpaid video; true while the offer rests.
    bool resting(const View& view);
    bool playing() const { return askedAt_ >= 0.0; }
    void asked(const View& view) { askedAt_ = view.time(); }

private:
    double askedAt_ = -1.0;  // when the video was asked for; -1 none under way
    double restUntil_ = 0.0;
};

// Walks onto the dog's adoption spot while it is open and no dog is adopted yet, presses the offer
// that shows there and stands while its video plays; an unpaid video rests the offer.
class AdoptDog : public Strategy {
public:
    const char* name() const override { return "adopt the dog"; }
    std::optional<Intent> next(View& view) override;

private:
    VideoAsk video_;
};

// Gang yards: walks into an open one when he carries nobody and his weapon can take the next wave,
// stands his ground in the yard while the countdown runs and the wave attacks (he fights on his own),
// and gives up with the quit button when his health runs low. After a death in a yard he leaves the
// gangs alone for a while.
class FightGangs : public Strategy {
public:
    const char* name() const override { return "fight gangs"; }
    std::optional<Intent> next(View& view) override;

private:
    engine::Ref<engine::SceneObject> officer_;  // the officer of the fight under way; a reload destroys him
    bool fighting_ = false;
    std::string yard_;  // the yard he is heading for, kept until he is there or it is closed
    double restUntil_ = 0.0;
};

// Street life: runs into the nearest standing rioter (one contact knocks him down), the nearest free
// kidnapper while the stack has room (four tackles catch him), or the nearest witness not yet visited
// (her suspect then shows up for the arrest strategy). Only with nobody on the stack: whoever he
// carries (a caught kidnapper too) is delivered first, and a gang fight waits for no street life.
class StreetLife : public Strategy {
public:
    const char* name() const override { return "street life"; }
    std::optional<Intent> next(View& view) override;

private:
    // A tackle counts on a new contact: after each one he steps back before running in again.
    std::optional<Intent> tackle(View& view, const engine::Component& kidnapper);
    std::string kidnapper_;
    float resistance_ = 1.0f;
    double backUntil_ = 0.0;
};

// Something for sale: its price and how a finger buys it.
struct Offer {
    std::string what;
    int price = 0;
    Intent buy;
};

// Buys the cheapest offer the money covers. Each shop of the game adds a source.
class BuyCheapest : public Strategy {
public:
    using Source = std::function<std::vector<Offer>(View&)>;
    explicit BuyCheapest(std::vector<Source> sources) : sources_(std::move(sources)) {}
    const char* name() const override { return "buy"; }
    std::optional<Intent> next(View& view) override;

private:
    std::vector<Source> sources_;
};

// The shops the bot knows: the police stations' levels and hiring slots, the city levels (the city
// zone's button, then the panel's buy button), the expansion pads it can afford, those of the district
// opened last first, and the weapons that outfight the one he holds (and the taser).
std::vector<BuyCheapest::Source> shops();

// The stations' offers: each station level and each step of an open hiring slot, at its price. Each is
// bought on the station's panels, walking onto the station's floor zone first and opening the hiring
// panel from the first panel where there is one.
std::vector<Offer> stationOffers(View& view);

// Closes a station's hiring panel that offers nothing the money buys: the panel covers the thumb's
// place, so the officer could not walk away with it open.
class CloseStationPanels : public Strategy {
public:
    const char* name() const override { return "close station panels"; }
    std::optional<Intent> next(View& view) override;
};

// Street chases with the police car, now and then with nobody on the stack: stands against the car
// until he sits in it, drives into the nearest fleeing car until it is wrecked, then out at an open
// drop-off or with the car button. After a chase (or a death in the car) the streets rest a while.
class ChaseCars : public Strategy {
public:
    const char* name() const override { return "chase cars"; }
    std::optional<Intent> next(View& view) override;

private:
    engine::SceneObject* officer_ = nullptr;  // the officer of the chase under way; a reload makes a new one
    bool chasing_ = false;
    double restUntil_ = 0.0;
    // A ram is a contact that begins: pushing on at a car counts once, so he backs off and comes again.
    double closeSince_ = -1.0;
    double backUntil_ = 0.0;
    engine::Vec3 backTo_;
    const char* backing_ = "";  // what the backing off is for
    engine::Vec3 stuckAt_;  // where the car was when it last made headway, and when
    double stuckSince_ = 0.0;
};

// The car shop: once its button shows, unlocks car 2 for a video (the panel opened, the car's button,
// the panel closed again). Never in a gang fight; a video that does not pay (none plays) is given up
// for a while, the panel closed, so that the shop does not hold him.
class UnlockCar : public Strategy {
public:
    const char* name() const override { return "unlock a car"; }
    std::optional<Intent> next(View& view) override;

private:
    VideoAsk video_;
};

// The helicopters: now and then, with nobody on the stack, into a launch button's zone and a press on
// it; in the chase helicopter over the nearest live target until its guns have wrecked it, in the SWAT
// helicopter over the nearest free drop zone until an officer is down. Both flights end by themselves.
// Two of them: one flies (before anything else may steer), the other launches (when nothing else is
// to do).
class FlyHelicopters : public Strategy {
public:
    explicit FlyHelicopters(bool launch) : launch_(launch) {}
    const char* name() const override { return launch_ ? "launch helicopters" : "fly helicopters"; }
    std::optional<Intent> next(View& view) override;

private:
    bool launch_;
    double restUntil_ = 0.0;
    bool flying_ = false;
};

// The city-upgrade panel is closed unless the next purchase is made on it: it holds the camera on the
// city view, and the thumb cannot walk him from there.
class CloseCityPanel : public Strategy {
public:
    const char* name() const override { return "close the city panel"; }
    std::optional<Intent> next(View& view) override;
};

// A shop panel still open once nothing in it is bought is closed: it covers the thumb's side of the
// screen.
class CloseShopPanels : public Strategy {
public:
    const char* name() const override { return "close the shop panels"; }
    std::optional<Intent> next(View& view) override;
};

// The boat and jet-ski missions, now and then with nobody on the stack: walks onto a free pad of a
// bought dock, rams (and for the jet ski, shoots) the nearest fleeing craft until none is left, then
// drives into the return zone. A ride that ends in a sinking rests the water a while, as a chase does.
class RideWater : public Strategy {
public:
    const char* name() const override { return "ride the water"; }
    std::optional<Intent> next(View& view) override;

private:
    engine::Ref<engine::SceneObject> officer_;  // the officer of the ride under way; a reload makes a new one
    bool riding_ = false;
    double restUntil_ = 0.0;
    double closeSince_ = -1.0;  // a ram is a contact that begins: he backs off and comes again
    double backUntil_ = 0.0;
    engine::Vec3 backTo_;
};

// The plane's trip: boards at a free trip pad with nobody on the stack, flies to the leg's landing
// zone, walks up to the trip's gang (he fights on his own) and boards again once the way back shows.
class FlyPlane : public Strategy {
public:
    const char* name() const override { return "fly the plane"; }
    std::optional<Intent> next(View& view) override;
};

}  // namespace bot
