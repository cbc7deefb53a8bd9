// The money pickups: the prison's bills the officer walks into, and the bills a destroyed thing
// bursts into.
#include "game/player/MoneyAttract.hpp"
#include "game/player/moneydrop.hpp"
#include "tests/game/arrests/ArrestsFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

class MoneyAttractTest : public ArrestsFixture {
protected:
    MoneyAttractTest() {
        // Runs while the scene is being built, when the jail that the bill hangs under already
        // exists.
        extra = [this](engine::Scene& s) {
            engine::SceneObject& o = s.createObject("PrisonBill", &jail->object());
            o.setLocalPosition({0.0f, 0.4f, -5.0f});
            // A trigger, so that the bill notices the officer without standing in his way.
            add<engine::SphereCollider>(o).isTrigger = true;
            o.getComponent<engine::SphereCollider>()->radius = 0.3f;
            bill = &add<MoneyAttract>(o);
        };
    }
    // The bill's local offset added to the prison's place. It has to match the position set in the
    // constructor, and holds as long as the jail is neither turned nor scaled.
    Vec3 lies() const { return prisonAt + Vec3{0.0f, 0.4f, -5.0f}; }
    // The officer stands `d` units south of the bill.
    void standAt(float d) {
        // The -0.4 takes off the bill's height, so that he stands on the ground. The frame after
        // it lets the contact be noticed.
        officer->object().setPosition(lies() + Vec3{0.0f, -0.4f, -d});
        frames(1);
    }

    MoneyAttract* bill = nullptr;
};

TEST_F(MoneyAttractTest, ABillTheOfficerWalksIntoFliesToHimAndPaysTwentyOnArrival) {
    prefs->set("money", 100);
    play();
    // The bill's sphere has a radius of 0.3, so he stands 1.3 from its edge here and 0.4 from it
    // in the next step, which is close enough for his body.
    standAt(1.6f);
    EXPECT_FALSE(bill->go) << "his sensing trigger reaches it, his body does not";
    standAt(0.7f);
    ASSERT_TRUE(bill->go);
    EXPECT_EQ(bill->player, &officer->object());

    // Out of contact again, yet the bill has to keep flying: once begun, the flight does not
    // depend on touching him.
    officer->object().setPosition(lies() + Vec3{0.0f, -0.4f, -3.0f});  // walks on: it follows him
    int flights = 0;
    // The cap ends the loop if the bill fails to arrive, so that the test fails and does not hang.
    while (bill->object().activeSelf() && flights < 100) {
        const Vec3 before = bill->object().position();
        EXPECT_EQ(savedMoney(), 100) << "paid on arrival, not before";
        frames(1);
        // On arrival the bill jumps back to where it lay, which is no flight step, so the distance
        // is checked only while it is still shown.
        if (bill->object().activeSelf()) {
            EXPECT_NEAR(engine::distance(before, bill->object().position()), 10.0f * kDt, 1e-4f);
        }
        ++flights;
    }
    EXPECT_GT(flights, 5);
    EXPECT_EQ(savedMoney(), 120);
    EXPECT_FALSE(bill->go);
    EXPECT_EQ(bill->object().localPosition(), (Vec3{0.0f, 0.4f, -5.0f})) << "back where it lay, hidden";
    // Goes down by one for each bill collected, hence -2 after the second.
    EXPECT_EQ(jail->imoney, -1);

    // Shown again, it can be collected again.
    walkOut();
    // Shown before he steps up to it, so that the contact begins with the bill active.
    bill->object().setActive(true);
    standAt(0.7f);
    run(1.0);
    EXPECT_EQ(savedMoney(), 140);
    EXPECT_EQ(jail->imoney, -2);
}

TEST_F(MoneyAttractTest, OnlyTheOfficerAttractsIt) {
    play();
    engine::SceneObject& passer = engine.scene().createObject("Passer");
    add<engine::Rigidbody>(passer).useGravity = false;
    add<engine::CapsuleCollider>(passer);
    // At 0.5 he is nearer than the 0.7 that was enough for the officer, so distance cannot be why
    // the bill stays.
    passer.setPosition(lies() + Vec3{0.0f, -0.4f, -0.5f});
    frames(2);
    EXPECT_FALSE(bill->go);
}

class MoneyDropTest : public ArrestsFixture {
protected:
    MoneyDropTest() {
        extra = [this](engine::Scene& s) {
            wreck = &s.createObject("Wreck");
            wreck->setPosition({0.0f, 1.0f, 20.0f});
            // One bill on either side of the wreck, so that "away from it" has a clear and
            // opposite sign for the two.
            for (float side : {-1.0f, 1.0f}) {
                engine::SceneObject& o = s.createObject(side < 0 ? "BillL" : "BillR", wreck);
                o.setLocalPosition({0.5f * side, 0.0f, 0.0f});
                auto& body = add<engine::Rigidbody>(o);
                body.useGravity = false;
                add<engine::BoxCollider>(o).size = {0.5f, 0.05f, 0.3f};
                add<moneydrop>(o);
                o.setActive(false);
                bills.push_back(&o);
            }
            bills.push_back(nullptr);  // a list may hold gaps
            bills.push_back(&s.createObject("NotABill", wreck));
            bills.back()->setActive(false);
        };
    }
    // Valid for 0 and 1 only: entry 2 is the gap and entry 3 carries no moneydrop.
    moneydrop& drop(std::size_t k) { return *bills[k]->getComponent<moneydrop>(); }

    engine::SceneObject* wreck = nullptr;
    // Appended to whenever the scene is built, so the indices used in the tests hold for a single
    // play() per test.
    std::vector<engine::Ref<engine::SceneObject>> bills;
};

TEST_F(MoneyDropTest, ReleasedBillsBurstAwayTumbleForTwoSecondsThenFlyToTheOfficer) {
    officerStart = {0.0f, 0.0f, 0.0f};
    play();
    // Taken just before the release, so that the times below count from the burst.
    const double t0 = now();
    moneydrop::release(bills, &officer->object());
    EXPECT_FALSE(shown(bills[3])) << "what carries no bill stays as it is";
    frames(2);
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(shown(bills[k]));
        EXPECT_EQ(bills[k]->parent(), nullptr) << "it leaves the wreck, which may vanish";
        const float away = bills[k]->position().x - wreck->position().x;
        // Offset and velocity along x share their sign only if the bill moves outwards, so the
        // product is positive on both sides.
        EXPECT_GT(away * bills[k]->getComponent<engine::Rigidbody>()->velocity().x, 0.0f) << "pushed away from the wreck";
    }
    // 1.9 and 2.05 seconds bracket the moment at which the tumbling ends and the flight begins.
    until(t0 + 1.9);
    EXPECT_FALSE(drop(0).goon);
    EXPECT_FALSE(bills[0]->getComponent<engine::Rigidbody>()->isKinematic);
    until(t0 + 2.05);
    ASSERT_TRUE(drop(0).goon);
    // From here the flight moves the bill itself, so physics no longer drives it and it collides
    // with nothing on its way.
    EXPECT_TRUE(bills[0]->getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(bills[0]->getComponent<engine::BoxCollider>()->enabled());

    const Vec3 before = bills[0]->position();
    frames(1);
    EXPECT_NEAR(engine::distance(before, bills[0]->position()), 25.0f * kDt, 1e-3f);
    // About 20 units at 25 per second take less than a second, so two are plenty.
    run(2.0);
    EXPECT_FALSE(shown(bills[0])) << "gone on reaching him";
    EXPECT_FALSE(shown(bills[1]));

    // A bill bursts once: shown again, it flies straight back without a second burst.
    bills[0]->setActive(true);
    frames(1);
    // No second wait of two seconds is pending, and the body is still kinematic from the first
    // flight.
    EXPECT_FALSE(drop(0).isInvoking("go"));
    EXPECT_TRUE(bills[0]->getComponent<engine::Rigidbody>()->isKinematic);
    run(1.0);
    EXPECT_FALSE(shown(bills[0]));
}

TEST_F(MoneyDropTest, ABillReleasedToNobodyGoesWhenItWouldFly) {
    play();
    moneydrop::release(bills, nullptr);
    // Still tumbling after one second; the 1.2 that follow pass the two-second mark, where with
    // nobody to fly to the bill is hidden.
    run(1.0);
    EXPECT_TRUE(shown(bills[0]));
    run(1.2);
    EXPECT_FALSE(shown(bills[0]));
}

}  // namespace
}  // namespace game::testing
