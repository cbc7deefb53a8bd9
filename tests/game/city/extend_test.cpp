/*
 * Checks the city's buyable pads and the switches and lock displays that go with them. The scene
 * hook puts pads into each run, play() starts it, and stand() moves the officer onto a pad or off
 * it. An entry with enough money starts the bar; a full bar takes the price, raises the pad's
 * saved key and brings in its area. The next start sets pads and switches from the keys, so
 * several tests play again to see that side.
 */
#include "game/city/extend.hpp"

#include "engine/ui/Image.hpp"
#include "game/city/extendswitch.hpp"
#include "tests/game/city/CityFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

class PadTest : public CityFixture {
protected:
    // A pad on the ground at `at`, with its price tag and bar, the area it adds (resting at `at` + 5 m
    // north) and, for a district line, the old lot it replaces.
    template <class Pad>
    Pad& pad(engine::Scene& s, const std::string& name, Vec3 at, int price, int number = 1) {
        engine::SceneObject& o = box(s, name, at);
        auto& p = add<Pad>(o);
        p.money = price;
        p.whichextend = number;
        engine::SceneObject& ui = canvas(s, &o, "Tag");
        p.filli = &add<engine::Image>(uiObject(s, &ui, "Fill"));
        p.filli->setFillAmount(0.0f);
        p.moneybill = &add<engine::Image>(uiObject(s, &ui, "Bill"));
        engine::SceneObject& area = hidden(s, name + "Area");
        // The area rests 5 m from the pad, so a check of its place cannot pass by matching the
        // pad's own.
        area.setPosition(at + Vec3{0.0f, 0.0f, 5.0f});
        p.objactaivate = &area;
        p.objectdeactivate = &s.createObject(name + "Old");
        p.lockon = &s.createObject(name + "Lock");
        p.unlock = &hidden(s, name + "Unlocked");
        return p;
    }
    static bool grey(ExtendPad& p) { return p.moneybill->color.r < 1.0f; }
    std::string placement() { return textOf(interstitials().interstitial.find("placement")); }
    void leave() { stand({0.0f, 0.0f, -50.0f}); }

    // The scene hook assigns these anew on each play(); a pointer taken before a new start must
    // not be used after it.
    extend* first = nullptr;
    extend* second = nullptr;
};

TEST_F(PadTest, StandingOnItWithExactlyThePriceFillsTheBarIn2SecondsAndDropsTheAreaIn) {
    saved(Key::money, 300);
    more = [this](engine::Scene& s) { first = &pad<extend>(s, "Pad1", {10, 0, 0}, 300); };
    play();
    stand({10, 0, 0});
    EXPECT_TRUE(first->fillup);
    run(1.9);
    EXPECT_EQ(saved(Key::money), 300) << "not before the bar is full";
    EXPECT_LT(first->filli->fillAmount(), 1.0f);
    run(0.1);
    EXPECT_EQ(saved(Key::money), 0);
    EXPECT_EQ(saved(Key::extend), 1);
    EXPECT_EQ(first->filli->fillAmount(), 1.0f) << "the bar stays full";
    EXPECT_FALSE(first->objectdeactivate->activeSelf());
    ASSERT_TRUE(first->objactaivate->activeSelf());
    EXPECT_EQ(first->fpos, (Vec3{10, 0, 5}));
    EXPECT_GT(first->objactaivate->position().y, 4.5f) << "it starts 5 m above its place";
    EXPECT_EQ(placement(), "newCity");
    // The 5 m have to be covered within 0.52 s, and the exact match shows that the area ends on
    // fpos and not beyond it.
    run(0.52);
    EXPECT_EQ(first->objactaivate->position(), (Vec3{10, 0, 5}));
    EXPECT_FALSE(first->object().activeSelf()) << "a bought pad is gone";

    // The next start: bought from the key alone.
    play();
    EXPECT_FALSE(first->object().activeSelf());
    EXPECT_TRUE(first->objactaivate->activeSelf());
    EXPECT_FALSE(first->objectdeactivate->activeSelf());
}

TEST_F(PadTest, LeavingEmptiesTheBarAndOnlyAnEntryWithEnoughMoneyStartsIt) {
    saved(Key::money, 300);
    more = [this](engine::Scene& s) { first = &pad<extend>(s, "Pad1", {10, 0, 0}, 300); };
    play();
    stand({10, 0, 0});
    run(1.5);
    leave();
    EXPECT_EQ(first->filli->fillAmount(), 0.0f);
    stand({10, 0, 0});
    // The two stays add up to 3 s, more than the 2 s a purchase takes, so a bar that kept its fill
    // would have bought the pad.
    run(1.5);
    EXPECT_EQ(saved(Key::extend), 0) << "it starts again from empty";
    leave();

    // Short money only greys the tag; money that comes while he stands there starts nothing.
    saved(Key::money, 299);
    play();
    EXPECT_TRUE(grey(*first));
    stand({10, 0, 0});
    EXPECT_FALSE(first->fillup);
    saved(Key::money, 1000);
    // 3 s would be enough to fill the bar. It stays empty because the money is compared on
    // entering and not while he stands there.
    run(3.0);
    EXPECT_EQ(saved(Key::extend), 0);
    EXPECT_EQ(first->filli->fillAmount(), 0.0f);
    leave();
    // Coming back with 1000 passes the entry check and clears the grey, and the purchase leaves
    // 1000 - 300 = 700.
    stand({10, 0, 0});
    EXPECT_FALSE(grey(*first));
    run(2.1);
    EXPECT_EQ(saved(Key::money), 700);
}

TEST_F(PadTest, MoneySpentWhileTheBarFillsDoesNotStopTheBuy) {
    saved(Key::money, 300);
    more = [this](engine::Scene& s) { first = &pad<extend>(s, "Pad1", {10, 0, 0}, 300); };
    play();
    stand({10, 0, 0});
    saved(Key::money, 100);  // spent elsewhere meanwhile
    run(2.0);
    EXPECT_EQ(saved(Key::extend), 1);
    EXPECT_EQ(saved(Key::money), -200) << "kept as designed: the price is taken when the bar is full";
}

TEST_F(PadTest, OnlyTheOfficersBodyCountsNotHisSensingTrigger) {
    saved(Key::money, 300);
    more = [this](engine::Scene& s) { first = &pad<extend>(s, "Pad1", {10, 0, 0}, 300); };
    play();
    stand({13.5f, 0, 0});  // the sensing sphere reaches the pad, his body does not
    EXPECT_FALSE(first->fillup);
}

TEST_F(PadTest, TheFirstPadOfTheFirstLineBoughtFiresTheDistrictHintAndNoOtherDoes) {
    saved(Key::money, 1000);
    extend1* westPad = nullptr;
    more = [&](engine::Scene& s) {
        first = &pad<extend>(s, "Pad1", {10, 0, 0}, 100, 1);
        second = &pad<extend>(s, "Pad2", {20, 0, 0}, 100, 2);
        westPad = &pad<extend1>(s, "West1", {30, 0, 0}, 100, 1);
    };
    play();
    // Buying in the second line first shows that the hint does not simply follow the first
    // purchase of all: it hangs on the line and on the pad's number.
    stand({30, 0, 0});
    run(2.1);
    EXPECT_EQ(tut->activations, 0);
    stand({10, 0, 0});
    run(2.1);
    EXPECT_EQ(tut->activations, 1);
    EXPECT_TRUE(prompts->isTriggerSet("tut9"));
    // The trigger stays set until it is cleared, and without this the last check would still see
    // the hint from pad 1.
    prompts->resetTrigger("tut9");
    stand({20, 0, 0});
    run(2.1);
    EXPECT_EQ(saved(Key::extend), 2);
    EXPECT_EQ(tut->activations, 1);
    EXPECT_FALSE(prompts->isTriggerSet("tut9"));
}

TEST_F(PadTest, EachClassCountsAsBoughtByItsOwnKeyRule) {
    struct Case {
        const char* what;
        std::function<ExtendPad&(engine::Scene&)> make;
        Key key;
        int value;
        bool bought;
    };
    // A type cannot be passed as an ordinary argument, so an empty type_identity carries it and
    // decltype(tag) reads it back. The inner lambda is stored in the table and runs later, during
    // play(), so it holds its own copy of the number.
    auto line = [this](auto tag, int number) {
        return [this, number](engine::Scene& s) -> ExtendPad& {
            return pad<typename decltype(tag)::type>(s, "Pad", {10, 0, 0}, 100, number);
        };
    };
    auto area = [&line](auto tag) { return line(tag, 1); };
    // The district lines count as bought from their own number upwards: number 2 is not bought at
    // 1, but it is at 2 and at 3. The plane's area is bought at 1 and not at 2.
    const Case cases[] = {
        {"extend 2 at 1", line(std::type_identity<extend>{}, 2), Key::extend, 1, false},
        {"extend 1 at 1", line(std::type_identity<extend>{}, 1), Key::extend, 1, true},
        {"extend1 2 at 3", line(std::type_identity<extend1>{}, 2), Key::extend1, 3, true},
        {"slum 2 at 2", line(std::type_identity<extendslum>{}, 2), Key::slumextend, 2, true},
        {"ship at 2", area(std::type_identity<shipextend>{}), Key::shipextend, 2, true},
        {"jet ski at 1", area(std::type_identity<jetskiextend>{}), Key::jetskiextend, 1, true},
        {"plane at 1", area(std::type_identity<planextend>{}), Key::planextend, 1, true},
        {"plane at 2", area(std::type_identity<planextend>{}), Key::planextend, 2, false},
    };
    // The jet ski pad is absent from a run started at rank 3, bought or not. Rank 6 makes sure
    // that its absence here means bought.
    saved(Key::rank, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExtendPad* made = nullptr;
        saved(c.key, c.value);
        more = [&](engine::Scene& s) { made = &c.make(s); };
        play();
        EXPECT_EQ(made->object().activeSelf(), !c.bought);
        EXPECT_EQ(made->objactaivate->activeSelf(), c.bought);
        saved(c.key, 0);
    }
}

TEST_F(PadTest, TheJetSkiPadIsThereOnlyForARunThatStartsAboveRank3AndOpensItsAreaAtOnce) {
    saved(Key::money, 500);
    jetskiextend* jetski = nullptr;
    more = [&](engine::Scene& s) { jetski = &pad<jetskiextend>(s, "JetSki", {10, 0, 0}, 500); };
    saved(Key::rank, 3);
    play();
    EXPECT_FALSE(jetski->object().activeSelf());
    // The rank is read at the start: 3 was too low then, and 4 a moment later changes nothing for
    // this run.
    saved(Key::rank, 4);
    run(1.0);
    EXPECT_FALSE(jetski->object().activeSelf()) << "a rise during the run does not bring it";

    play();
    ASSERT_TRUE(jetski->object().activeSelf());
    // A marker put in by hand: a request that wrote its own placement would overwrite it.
    interstitials().interstitial.set("placement", "earlier");
    stand({10, 0, 0});
    run(2.1);
    EXPECT_EQ(saved(Key::jetskiextend), 1);
    EXPECT_TRUE(jetski->objactaivate->activeSelf());
    EXPECT_EQ(jetski->objactaivate->position(), (Vec3{10, 0, 5})) << "no drop";
    EXPECT_FALSE(jetski->object().activeSelf());
    EXPECT_EQ(placement(), "earlier") << "the request carries no placement of its own";
}

TEST_F(PadTest, TheSlumsOldBuildingsShrinkAwayWhileTheNewOnesStandAtOnce) {
    saved(Key::money, 400);
    extendslum* slum = nullptr;
    more = [&](engine::Scene& s) { slum = &pad<extendslum>(s, "Slum1", {10, 0, 0}, 400); };
    play();
    stand({10, 0, 0});
    run(2.0);
    ASSERT_EQ(saved(Key::slumextend), 1);
    EXPECT_EQ(slum->objactaivate->position(), (Vec3{10, 0, 5}));
    EXPECT_TRUE(slum->objactaivate->activeSelf());
    EXPECT_TRUE(slum->objectdeactivate->activeSelf());
    // 0.2 s takes 1.0 off the length of 1.73, which leaves 0.73, or about 0.42 on each axis. The
    // pad stays active until the shrinking is done.
    run(0.2);
    EXPECT_LT(slum->objectdeactivate->localScale().x, 1.0f);
    EXPECT_TRUE(slum->object().activeSelf());
    run(0.2);  // |(1, 1, 1)| = 1.73 at 5 per second
    EXPECT_EQ(slum->objectdeactivate->localScale(), Vec3{});
    EXPECT_FALSE(slum->objectdeactivate->activeSelf());
    EXPECT_FALSE(slum->object().activeSelf());
}

TEST_F(PadTest, BuyingPad2BeforePad1CountsOneBoughtPadSoTheNextStartShowsPad1Bought) {
    saved(Key::money, 1000);
    more = [this](engine::Scene& s) {
        first = &pad<extend>(s, "Pad1", {10, 0, 0}, 100, 1);
        second = &pad<extend>(s, "Pad2", {20, 0, 0}, 100, 2);
    };
    play();
    stand({20, 0, 0});
    run(2.6);
    // The key is a count and not a list of pads: with 1 saved, number 1 is reached and number 2 is
    // not, whichever was bought.
    EXPECT_EQ(saved(Key::extend), 1);
    play();
    EXPECT_FALSE(first->object().activeSelf());
    EXPECT_TRUE(second->object().activeSelf()) << "kept as designed: the city's scene keeps pad 2 away until pad 1";
}

TEST_F(PadTest, TheSwitchesFollowHowManyPadsOfTheFirstLineAreBought) {
    extenddeactive *gone1 = nullptr, *gone2 = nullptr;
    extendeactivation *open1 = nullptr, *open2 = nullptr;
    more = [&](engine::Scene& s) {
        auto sw = [&](const char* name, int n) -> engine::SceneObject& { return s.createObject(name + std::to_string(n)); };
        gone1 = &add<extenddeactive>(sw("Gone", 1));
        gone1->deactivate = 1;
        gone2 = &add<extenddeactive>(sw("Gone", 2));
        gone2->deactivate = 2;
        open1 = &add<extendeactivation>(sw("Open", 1));
        open1->activate = 1;
        open2 = &add<extendeactivation>(sw("Open", 2));
        open2->activate = 2;
        // Each opening switch gets a hidden Pad with a hidden Child below it, so the checks can
        // tell the first level from the second.
        for (auto* o : {open1, open2}) hidden(s, "Child", &hidden(s, "Pad", &o->object()));
    };
    saved(Key::extend, 1);
    play();
    EXPECT_FALSE(gone1->object().activeSelf());
    EXPECT_TRUE(gone2->object().activeSelf());
    EXPECT_TRUE(open1->object().child(0)->activeSelf());
    EXPECT_FALSE(open1->object().child(0)->child(0)->activeSelf()) << "only the objects directly below";
    EXPECT_FALSE(open2->object().child(0)->activeSelf());
}

TEST_F(PadTest, TheLockDisplayOpensAtEachLinesStarLevelUntilTheNextStart) {
    extend1* west = nullptr;
    extendslum* slum = nullptr;
    more = [&](engine::Scene& s) {
        first = &pad<extend>(s, "Pad1", {10, 0, 0}, 100);
        west = &pad<extend1>(s, "West1", {20, 0, 0}, 100);
        slum = &pad<extendslum>(s, "Slum1", {30, 0, 0}, 100);
    };
    saved(Key::starLevel, 3);
    play();
    // The element type is spelled out because three different pointer types give a braced list no
    // single type to deduce.
    for (ExtendPad* p : std::initializer_list<ExtendPad*>{first, west, slum}) p->islock();
    EXPECT_FALSE(first->lockon->activeSelf());
    EXPECT_TRUE(first->unlock->activeSelf());
    EXPECT_TRUE(slum->unlock->activeSelf());
    EXPECT_TRUE(west->lockon->activeSelf()) << "the second line opens at star level 7";
    saved(Key::starLevel, 7);
    west->islock();
    EXPECT_TRUE(west->unlock->activeSelf());
    // The star level is still 7 at this start, so the lock display is not rebuilt from it.
    play();
    EXPECT_TRUE(first->lockon->activeSelf()) << "kept as designed: locked again on the next start";
}

}  // namespace
}  // namespace game::testing
