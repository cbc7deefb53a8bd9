// The district safety meter on the officer and in the car, the last district as the next start point,
// the next-district camera hint, the star count and fill, the city view, and the star pick-ups.
#include "game/threats/safetyalarm.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Light.hpp"
#include "game/city/cityupgrade.hpp"
#include "game/city/extend.hpp"
#include "game/player/VehicleMode.hpp"
#include "game/threats/carsafetyalarm.hpp"
#include "game/threats/stargo.hpp"
#include "tests/game/player/PlayerFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

const Vec3 kDowntown{-6.0f, 0.0f, 0.0f};  // downtown only: its east side overlaps the east volume
// Downtown spans x -10 to 10 and EastEdge x -2 to 18, so x 4 is inside both, while a body of
// radius 0.4 at x -6 reaches only -5.6.
const Vec3 kBothDistricts{4.0f, 0.0f, 0.0f};
const Vec3 kEast{100.0f, 0.0f, 0.0f};
const Vec3 kWest{-100.0f, 0.0f, 0.0f};
// The volumes end at z 10, so z 200 is outside every district.
const Vec3 kNowhere{0.0f, 0.0f, 200.0f};

class SafetyTest : public PlayerFixture {
protected:
    SafetyTest() {
        // The pointers below are filled while the scene is built, so tests may use them only after
        // play().
        sceneContent[1] = [this](engine::Scene& s) {
            buildCity(s);
            engine::SceneObject& o = officer->object();
            add<engine::Rigidbody>(o).useGravity = false;
            auto& body = add<engine::CapsuleCollider>(o);
            body.radius = 0.4f;
            body.height = 1.8f;
            body.center = {0.0f, 0.9f, 0.0f};
            hub = &add<cityupgrade>(o);
            alarm = &add<safetyalarm>(o);
            engine::SceneObject& ui = canvas(s, nullptr, "Hud");
            alarm->safetyalarmi = &add<engine::Image>(uiObject(s, &ui, "Meter"));
            alarm->safetytext = &label(s, ui, "Word");
            alarm->starprog = &label(s, ui, "Progress");
            alarm->starlevel = &label(s, ui, "Level");
            alarm->starlevelfill = &add<engine::Image>(uiObject(s, &ui, "StarFill"));
            alarm->starlevelfill->setFillAmount(0.0f);
            alarm->rain = rain;
            alarm->light = &add<engine::Light>(s.createObject("Sun"));
            hub->helibut = &s.createObject("HeliButton");
            // Must be the first child: the hint test switches the marker through child(0).
            s.createObject("Marker", hub->helibut).setActive(false);
            hub->citybutton = &s.createObject("CityButton");
            s.createObject("Marker", hub->citybutton);
            hub->carshopbutton = &s.createObject("CarShopButton");
            hub->cityupgradepanel = &s.createObject("CityPanel");
            hub->cityupgradepanel->setActive(false);
            hub->carclosebut = &s.createObject("CarClose");
            engine::SceneObject& pad = s.createObject("Pad1");
            firstPad = &add<extend>(pad);
            firstPad->lockon = &s.createObject("Lock", &pad);
            firstPad->unlock = &s.createObject("Unlock", &pad);
            firstPad->unlock->setActive(false);
            alarm->extend = firstPad;
            volume(s, "Downtown", "region", {});
            volume(s, "East", "region1", kEast);
            volume(s, "West", "region2", kWest);
            // Where the downtown and east volumes overlap.
            volume(s, "EastEdge", "region1", {8.0f, 0.0f, 0.0f});
            // Looked up when the scene is built, not when this constructor runs, so a derived
            // fixture can still set extra in its own constructor.
            if (extra) extra(s);
        };
    }
    std::function<void(engine::Scene&)> extra;

    // The tag, not the name, ties a volume to its district: East and EastEdge share region1. The
    // box reaches 10 units to each side and from the ground up to 6, so a body standing at height
    // 0 is inside it.
    void volume(engine::Scene& s, const std::string& name, const std::string& tag, const Vec3& at) {
        engine::SceneObject& v = s.createObject(name);
        v.setTag(tag);
        v.setPosition(at);
        auto& box = add<engine::BoxCollider>(v);
        box.isTrigger = true;
        box.size = {20.0f, 6.0f, 20.0f};
        box.center = {0.0f, 3.0f, 0.0f};
    }
    // Time has to pass after the move, because the physics step is what reports the stay in a
    // volume.
    void standIn(const Vec3& at, double seconds = 0.1) {
        officer->object().setPosition(at);
        run(seconds);
    }
    std::string word() const { return alarm->safetytext->text(); }
    bool raining() const { return rain->isPlaying(); }
    float light() const { return alarm->light->intensity; }
    int saved(const char* key, int fallback = 0) const { return prefs->get(key, fallback); }

    cityupgrade* hub = nullptr;
    safetyalarm* alarm = nullptr;
    extend* firstPad = nullptr;
};

// Level -1 reads as danger just like 0. The row with level 5 follows level 2 and expects the same
// result, which shows that a level above 4 leaves the meter as it was, while 4 itself still counts
// as safe.
TEST_F(SafetyTest, AStationsDistrictShowsItsLevelAndAboveFourChangesNothing) {
    struct Case {
        int level;
        const char* word;
        float value;
        bool rain;
        float light;
    };
    // In order: each row starts from the state the one before left.
    const Case cases[] = {
        {0, "危险!", 0.25f, true, 0.5f},  {1, "正常!", 0.55f, false, 0.9f}, {-1, "危险!", 0.25f, true, 0.5f},
        {2, "安全!", 0.85f, false, 0.9f}, {5, "安全!", 0.85f, false, 0.9f}, {4, "安全!", 0.85f, false, 0.9f},
    };
    play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        prefs->set("baseunlock1", c.level);
        // An evaluation leaves 3 s on the count-down; clearing it makes the next stay evaluate at
        // once instead of skipping this row.
        alarm->shootDelta = 0.0f;
        standIn(kEast);
        EXPECT_EQ(word(), c.word);
        EXPECT_FLOAT_EQ(alarm->value, c.value);
        EXPECT_EQ(raining(), c.rain);
        EXPECT_FLOAT_EQ(light(), c.light);
    }
    prefs->set("baseunlock2", 1);
    alarm->shootDelta = 0.0f;
    standIn(kWest);
    EXPECT_EQ(word(), "正常!") << "the west district reads its own station";
}

TEST_F(SafetyTest, DowntownTakesTheFirstMatchingRowAndTheHelicopterAlertLatches) {
    play();
    EXPECT_FLOAT_EQ(light(), 0.5f) << "the light starts dim";
    // A text the meter never writes, so an untouched label can be told from one rewritten with the
    // same word.
    alarm->safetytext->setText("start");
    standIn(kDowntown);
    EXPECT_EQ(word(), "start") << "the plain danger row keeps the label";
    EXPECT_FLOAT_EQ(alarm->value, 0.25f);
    EXPECT_TRUE(raining());

    // The order of the rows matters. The fourth repeats the alert of the third to show the latch,
    // the fifth releases it with helidanger 2, and the last expects the word the fifth left behind
    // although value and rain have gone back to danger.
    struct Case {
        int helidanger, baseunlock, rank;
        const char* word;
        float value;
        bool rain;
    };
    const Case cases[] = {
        {0, 0, 4, "正常!", 0.55f, false},
        {0, 2, 4, "安全!", 0.85f, false},
        {1, 2, 4, "危险!", 0.25f, true},   // the alert wins over everything
        {1, 2, 4, "set by hand", 0.25f, true},  // and is shown once: nothing is evaluated while it stays
        {2, 2, 0, "安全!", 0.85f, false},
        {2, 0, 0, "安全!", 0.25f, true},   // danger again: label and colour stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.helidanger << c.baseunlock << c.rank);
        prefs->set("helidanger", c.helidanger);
        prefs->set("baseunlock", c.baseunlock);
        prefs->set("rank", c.rank);
        // Replaces the alert's word before the stay; if the alert were evaluated again, its own
        // word would come back and the check would fail.
        if (std::string(c.word) == "set by hand") alarm->safetytext->setText("set by hand");
        alarm->shootDelta = 0.0f;
        standIn(kDowntown);
        EXPECT_EQ(word(), c.word);
        EXPECT_FLOAT_EQ(alarm->value, c.value);
        EXPECT_EQ(raining(), c.rain);
    }
}

TEST_F(SafetyTest, EachStayCountsDownTheSharedDelaySoTwoVolumesEvaluateTwiceAsOften) {
    prefs->set("baseunlock1", 1);
    play();
    // The game times of the evaluations: each sets the count-down back to its full 3 s.
    auto evaluations = [this](const Vec3& at, double seconds) {
        officer->object().setPosition(at);
        std::vector<double> times;
        for (double end = now() + seconds; now() < end;) {
            const float before = alarm->shootDelta;
            frames(1);
            if (alarm->shootDelta > before) times.push_back(now());
        }
        std::vector<double> gaps;
        // The result has one entry fewer than there were evaluations: those at about 0, 3, 6 and 9
        // s give three gaps.
        for (std::size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
        return gaps;
    };
    const auto one = evaluations(kEast, 10.0);
    EXPECT_EQ(one.size(), 3u) << "at once, then every 3 s";
    for (double gap : one) EXPECT_NEAR(gap, 3.0, 0.03);
    const auto both = evaluations(kBothDistricts, 10.0);
    EXPECT_GE(both.size(), 5u);
    // Both stays take the frame time off the same count-down, so its 3 s are gone after 1.5 s.
    for (double gap : both) EXPECT_NEAR(gap, 1.5, 0.03) << "in two volumes, each stay counts down";
}

TEST_F(SafetyTest, TheMeterFollowsItsTargetWithJitterOnFootAndStopsWhileDriving) {
    play();
    alarm->safetyalarmi->setFillAmount(0.25f);
    standIn(kDowntown, 0.1);
    run(3.0);
    // The target is 0.25 with a jitter of up to 0.1 either way, so the bar may stand anywhere from
    // 0.15 to 0.35.
    EXPECT_NEAR(alarm->safetyalarmi->fillAmount(), 0.25f, 0.1f + 1e-4f);
    EXPECT_LE(std::abs(alarm->random), 0.1f);
    prefs->set("baseunlock", 2);
    alarm->shootDelta = 0.0f;
    standIn(kDowntown, 1.0);
    const float moved = alarm->safetyalarmi->fillAmount();
    EXPECT_GT(moved, 0.25f);
    // The jitter can have left the bar at 0.35 at most. 1.1 s at 0.15 a second, a little more than
    // the second that ran, add 0.165, which makes 0.515 and is well short of the 0.85 of a safe
    // district.
    EXPECT_LE(moved, 0.35f + 0.15f * 1.1f + 1e-3f) << "0.15 of the bar per second at most";
    VehicleMode::board(*officer, Vehicle::Car);
    run(1.0);
    EXPECT_FLOAT_EQ(alarm->safetyalarmi->fillAmount(), moved);
}

TEST_F(SafetyTest, TheLastDistrictEnteredOnFootIsTheNextStartPoint) {
    play();
    standIn(kEast);
    // The fallback of -1 tells a key that was never written from the 0 that stands for downtown.
    EXPECT_EQ(saved("diedplace", -1), 1);
    // Out of all volumes between two districts, so that the next one is entered afresh.
    standIn(kNowhere);
    standIn(kWest);
    EXPECT_EQ(saved("diedplace", -1), 2);
    standIn(kNowhere);
    VehicleMode::board(*officer, Vehicle::Car);
    standIn(kEast);
    EXPECT_EQ(saved("diedplace", -1), 2) << "not while driving";
    VehicleMode::leave(*officer);
    standIn(kNowhere);
    standIn(kDowntown);
    EXPECT_EQ(saved("diedplace", -1), 0);
    restart();
    EXPECT_EQ(officer->object().position(), officerStart) << "downtown starts where the scene puts him";
    // Written directly, so this restart checks only how the saved place is read, without a walk
    // into the district.
    prefs->set("diedplace", 1);
    restart();
    EXPECT_EQ(officer->object().position(), officer->point1->position());
}

TEST_F(SafetyTest, TheNextDistrictHintShowsTheFirstAffordablePadOnceFor3AndAHalfSeconds) {
    struct Case {
        int extendKey, extend1Key, money, helibutton, slumextend;
        bool marker;  // the helicopter button's marker is up
        bool cameramovement::*view;  // none: no hint
    };
    // The first two rows fix the price of the first pad at 1000, with 999 still too little. The
    // next two show that its hint also needs the helicopter button and gives way to that button's
    // marker. The fifth shows that the third view needs neither, and the seventh that the second
    // view comes up once slumextend is set and the money is there.
    const Case cases[] = {
        {0, 0, 1000, 1, 0, false, &cameramovement::extend1show},
        {0, 0, 999, 1, 0, false, nullptr},
        {0, 0, 1000, 0, 0, false, nullptr},
        {0, 0, 5000, 1, 0, true, nullptr},
        {1, 0, 1000, 0, 0, true, &cameramovement::extend3show},
        {1, 0, 1000, 0, 1, false, nullptr},
        {1, 0, 3500, 1, 1, false, &cameramovement::extend2show},
        {2, 1, 9000, 1, 1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.extendKey << c.extend1Key << " " << c.money);
        prefs->set("extend", c.extendKey);
        prefs->set("extend1", c.extend1Key);
        prefs->set("money", c.money);
        prefs->set("helibutton", c.helibutton);
        prefs->set("slumextend", c.slumextend);
        // Each row plays a new scene, so the hint already given in the row before does not block
        // this one.
        play();
        hub->helibut->child(0)->setActive(c.marker);
        standIn(kNowhere + Vec3{0.0f, 0.0f, 0.0f});
        standIn(kWest);
        // Tests all three views, so a wrong view fails as well as a missing one; where the row
        // names none, the comparison is false for each and all must be down.
        for (bool cameramovement::*v : {&cameramovement::extend1show, &cameramovement::extend2show, &cameramovement::extend3show})
            EXPECT_EQ(follow->*v, v == c.view);
        EXPECT_EQ(alarm->one2, c.view != nullptr);
        // Just past the 3.5 s for which the hint is shown.
        run(3.6);
        EXPECT_FALSE(follow->extend1show || follow->extend2show || follow->extend3show) << "the camera comes back";
        // Rows without a view end here: nothing was shown that could repeat, and a null member
        // pointer must not be dereferenced below.
        if (!c.view) continue;
        alarm->shootDelta = 0.0f;
        standIn(kWest);
        EXPECT_FALSE(follow->*c.view) << "once per life";
    }
}

// Twenty stars pass two targets. The first is 8, leaving 12; the next is 8 * 1.2 = 9.6, cut to 9,
// leaving 3; the third is 9 * 1.2 = 10.8, cut to 10. The display therefore jumps from 7/8 to 12/9
// and ends at 3/10.
TEST_F(SafetyTest, TheStarCountLevelsUpOnTheWayAndEndsAtTheRemainder) {
    prefs->set("curStarprog", 20);
    play();
    std::vector<std::string> shown;
    alarm->startstarcount();
    alarm->startstarcount();  // running: no second count
    bool sawFirstPad = false;
    // The limit of 200 frames keeps a count that never finishes from hanging the test.
    for (int i = 0; i < 200 && alarm->onstar; ++i) {
        const std::string text = alarm->starprog->text();
        // Stores a text only when it changes, so the list does not depend on how many frames each
        // step is shown.
        if (shown.empty() || shown.back() != text) shown.push_back(text);
        sawFirstPad = sawFirstPad || follow->extend1show;
        frames(1);
    }
    const std::vector<std::string> expected{"0/8", "1/8", "2/8", "3/8", "4/8", "5/8", "6/8", "7/8",
                                            "12/9", "3/10"};  // 8/8 and 9/9 give way to the level-up at once
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(alarm->onstar);
    EXPECT_EQ(alarm->tempcur, 3);
    EXPECT_EQ(saved("starprog"), 10);
    EXPECT_EQ(saved("curStarprog"), 3);
    // Two targets passed, starting from level 1.
    EXPECT_EQ(saved("starLevel"), 3);
    EXPECT_EQ(alarm->starlevel->text(), "3");
    // The uncut product stays here, while the saved target is its whole part, 10.
    EXPECT_FLOAT_EQ(alarm->progmult, 10.8f);
    EXPECT_TRUE(officer->basepoint->activeSelf()) << "star level 2 shows the station point";
    EXPECT_FALSE(firstPad->lockon->activeSelf()) << "star level 3 lifts the first pad's lock";
    EXPECT_TRUE(firstPad->unlock->activeSelf());
    EXPECT_TRUE(sawFirstPad) << "and the camera flies there";
    run(3.6);
    EXPECT_FALSE(follow->extend1show);

    prefs->set("curStarprog", 5);
    alarm->startstarcount();
    run(2.0);
    EXPECT_EQ(alarm->starprog->text(), "5/10") << "the next count starts from the last shown";
    EXPECT_EQ(alarm->tempcur, 5);
}

// The stars add up to exactly eight targets, each 1.2 times the whole number before it: 10 gives
// 12, 12 gives 14.4 and so 14, 22 gives 26.4 and so 26. Eight level-ups from level 1 reach 9 with
// nothing left over. Growing the uncut value instead would give other targets.
TEST_F(SafetyTest, StarTargetsGrowByTwentyPercentTruncated) {
    prefs->set("curStarprog", 8 + 9 + 10 + 12 + 14 + 16 + 19 + 22);
    play();
    alarm->startstarcount();
    run(30.0);
    EXPECT_EQ(saved("starprog"), 26);
    EXPECT_EQ(saved("starLevel"), 9);
    EXPECT_EQ(saved("curStarprog"), 0);
}

TEST_F(SafetyTest, WithNoStarsTheCountShowsZeroAndEmptiesTheBar) {
    play();
    // Starts part full, so that emptying the bar is a visible change.
    alarm->starlevelfill->setFillAmount(0.6f);
    alarm->startstarcount();
    frames(1);
    EXPECT_EQ(alarm->starprog->text(), "0/8");
    run(0.25);
    EXPECT_FALSE(alarm->onstar);
    EXPECT_FLOAT_EQ(alarm->starlevelfill->fillAmount(), 0.0f);
}

TEST_F(SafetyTest, TheStarFillEndsAtFullWhenTheStarsPassTheTargetAndRunsAgain) {
    // 20 stars against a target of 8 would be 2.5 bars, more than a bar can show.
    prefs->set("curStarprog", 20);
    play();
    alarm->startfill();
    run(2.5);
    EXPECT_FLOAT_EQ(alarm->starlevelfill->fillAmount(), 1.0f);
    EXPECT_FALSE(alarm->onfill) << "the fill ends instead of chasing 2.5 of a bar";
    EXPECT_EQ(alarm->tempprog, 8);
    prefs->set("curStarprog", 4);
    alarm->startfill();
    EXPECT_TRUE(alarm->onfill);
    run(1.5);
    // The fill does not raise the target, so 4 stars are measured against 8 again and give half a
    // bar.
    EXPECT_FLOAT_EQ(alarm->starlevelfill->fillAmount(), 0.5f);
    EXPECT_FALSE(alarm->onfill);
}

TEST_F(SafetyTest, TheCityViewHidesTheStreetButtonsAndTheWayBackShowsThem) {
    // These two keys mark the city and helicopter buttons as earned. The car shop's is left unset,
    // which is why its button must stay as it was.
    prefs->set("cityupbutton", 1);
    prefs->set("helibutton", 1);
    play();
    alarm->cameraout();
    EXPECT_TRUE(follow->camout);
    EXPECT_TRUE(hub->cityupgradepanel->activeSelf());
    EXPECT_FALSE(hub->carclosebut->activeSelf());
    EXPECT_FALSE(hub->citybutton->activeSelf());
    EXPECT_FALSE(hub->helibut->activeSelf());
    EXPECT_TRUE(hub->carshopbutton->activeSelf()) << "a button not yet earned is left alone";
    hub->camin();  // the city panel's close button, through the hub beside the alarm
    EXPECT_FALSE(follow->camout);
    EXPECT_FLOAT_EQ(camera->farClip, 175.0f);
    EXPECT_FALSE(hub->cityupgradepanel->activeSelf());
    EXPECT_TRUE(hub->carclosebut->activeSelf());
    EXPECT_TRUE(hub->citybutton->activeSelf());
    EXPECT_TRUE(hub->helibut->activeSelf());
}

class CarSafetyTest : public SafetyTest {
protected:
    CarSafetyTest() {
        extra = [this](engine::Scene& s) {
            engine::SceneObject& c = s.createObject("Car");
            // Starts outside every district, so the car's meter has nothing to report until a test
            // drives it in.
            c.setPosition(kNowhere);
            add<engine::Rigidbody>(c).useGravity = false;
            add<engine::BoxCollider>(c).size = {1.9f, 1.2f, 4.2f};
            carMeter = &add<carsafetyalarm>(c);
        };
    }
    // Moves only the car; the officer stays where he was, so a test has to place him itself. Three
    // frames give the physics step time to report the new stay.
    void driveTo(const Vec3& at) {
        carMeter->object().setPosition(at);
        frames(3);
    }
    carsafetyalarm* carMeter = nullptr;
};

TEST_F(CarSafetyTest, WhileDrivingEveryStayIsEvaluatedWithBrighterLightAndTheAlertGivesWay) {
    prefs->set("baseunlock1", 1);
    play();
    EXPECT_EQ(carMeter->safetytext.get(), alarm->safetytext.get()) << "the car shows the officer's meter";
    driveTo(kEast);
    EXPECT_EQ(word(), "") << "on foot the car's meter says nothing";
    VehicleMode::board(*officer, Vehicle::Car);
    // Takes the officer out of East, so that any word shown there can come only from the car.
    officer->object().setPosition(kNowhere);
    driveTo(kEast);
    for (int i = 0; i < 3; ++i) {
        // Blanked before each frame, so the word must have been written again within that frame;
        // on foot it would be written only every 3 s.
        alarm->safetytext->setText("");
        frames(1);
        EXPECT_EQ(word(), "正常!") << "every stay, frame " << i;
    }
    // The same level gives 0.9 on foot.
    EXPECT_FLOAT_EQ(light(), 1.0f);
    EXPECT_FLOAT_EQ(carMeter->value, 0.55f);

    // The alert and the safe station apply together. The alert sets its latch one1, and the
    // station's row then overwrites the word in the same stay.
    prefs->set("helidanger", 1);
    prefs->set("baseunlock", 2);
    driveTo(kDowntown);
    EXPECT_EQ(word(), "安全!") << "the alert gives way in the same stay where the station is safe";
    EXPECT_TRUE(carMeter->one1);
    EXPECT_FALSE(raining());
    prefs->set("baseunlock", 0);
    driveTo(kDowntown);
    EXPECT_EQ(word(), "安全!") << "below: the unsafe row keeps the word";
    EXPECT_FLOAT_EQ(carMeter->value, 0.25f);
    EXPECT_TRUE(raining());
    const float before = alarm->safetyalarmi->fillAmount();
    run(1.0);
    // The bar falls by 0.15 in the second but not below its target: from 0.5 it would reach 0.35,
    // from 0.3 it would stop at 0.25.
    EXPECT_NEAR(alarm->safetyalarmi->fillAmount(), std::max(0.25f, before - 0.15f), 1e-3f) << "no jitter";
}

class StarPickupTest : public SafetyTest {
protected:
    StarPickupTest() {
        extra = [this](engine::Scene& s) {
            // A child of the camera, so the place the star flies to moves with the view.
            point = &s.createObject("StarPoint", &camera->object());
            point->setLocalPosition({-3.0f, 4.0f, 7.0f});
            follow->stargo1 = point;
            engine::SceneObject& st = s.createObject("Star");
            st.setPosition(kNowhere + Vec3{20.0f, 0.0f, 0.0f});
            auto& v = add<engine::SphereCollider>(st);
            v.isTrigger = true;
            v.radius = 1.0f;
            // The picked-up star is of type stargo1 and the popping one of type stargo; the
            // stargo1 set on the camera above is a field that holds only the destination.
            star = &add<stargo1>(st);
            engine::SceneObject& pop = s.createObject("Pop", &camera->object());
            popper = &add<stargo>(pop);
            popper->endpos = {2.0f, 2.0f, 5.0f};
            // Hidden during the build, because switching it on is what starts its flight in the
            // test.
            pop.setActive(false);
        };
    }
    engine::SceneObject* point = nullptr;
    stargo1* star = nullptr;
    stargo* popper = nullptr;
};

TEST_F(StarPickupTest, ATouchedStarFliesToTheOfficerThenToTheDisplayAndCountsOneStar) {
    play();
    standIn(kNowhere);
    EXPECT_FALSE(star->go);
    // Only 0.05 s, so that the first leg, 3 units at 10 a second or 0.3 s, is still under way when
    // the flag is read.
    standIn(star->object().position(), 0.05);
    EXPECT_TRUE(star->go);
    run(0.5);
    EXPECT_TRUE(star->go1) << "3 units above him, at 10 units a second";
    run(3.0);
    EXPECT_FALSE(star->object().activeSelf());
    EXPECT_EQ(saved("curStarprog"), 1);
    EXPECT_FALSE(alarm->onstar) << "counted and done";
    EXPECT_EQ(alarm->starprog->text(), "1/8");
    EXPECT_NEAR(alarm->starlevelfill->fillAmount(), 1.0f / 8.0f, 1e-6f);
}

TEST_F(StarPickupTest, APoppingStarSpreadsOutThenFliesToItsPlaceAndHides) {
    play();
    // Local, because the star hangs under the camera and its world position would change with the
    // view.
    const Vec3 start = popper->object().localPosition();
    popper->object().setActive(true);
    EXPECT_TRUE(popper->go);
    EXPECT_LE(std::abs(popper->randompos.x), 1.5f);
    EXPECT_EQ(popper->randompos.z, 0.0f);
    run(2.0);
    EXPECT_FALSE(popper->object().activeSelf());
    EXPECT_FALSE(popper->go || popper->go1);
    EXPECT_EQ(popper->object().localPosition(), start) << "back where it starts, for the next time";
}

}  // namespace
}  // namespace game::testing
