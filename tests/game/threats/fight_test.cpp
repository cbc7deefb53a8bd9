// Fights as the frame runs them: sensing volumes from the physics step, bullets cast by the particle
// system, agents walking the navigation mesh.
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/NavSurface.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "game/player/officer/WeaponTable.hpp"
#include "tests/game/threats/ThreatsFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

class FightTest : public ThreatsFixture {
protected:
    // The trigger sits on a child object of its own, apart from the colliders on the fighter's
    // body, and the radius decides how near an opponent must come to be sensed.
    static engine::SphereCollider& sensing(engine::Scene& s, engine::SceneObject& on, float radius) {
        engine::SceneObject& sense = s.createObject("Sense", &on);
        auto& volume = sense.addComponent<engine::SphereCollider>();
        volume.isTrigger = true;
        volume.radius = radius;
        return volume;
    }
    // Speed 30 over a lifetime of 0.5 s gives each bullet a reach of 15 units, and with no spread
    // it flies only where its shooter faces.
    static engine::ParticleEffect& bullets(engine::ParticleEffect& e, float rate) {
        e.collides = true;
        e.loop = true;
        e.rate = rate;
        e.speed = 30.0f;
        e.lifetime = 0.5f;
        e.spread = 0.0f;
        e.object().setLocalPosition({0.0f, 1.0f, 0.5f});
        return e;
    }
    static engine::SceneObject& ground(engine::Scene& s) {
        engine::SceneObject& street = s.createObject("Street");
        // Inactive until the floor and the surface's size are set, so that nothing on the street
        // is enabled half built.
        street.setActive(false);
        s.createObject("Floor", &street);
        street.addComponent<engine::NavSurface>().size = {80.0f, 0.0f, 80.0f};
        street.setActive(true);
        return street;
    }
};

TEST_F(FightTest, TheOfficerAndAGangsterShootItOutUntilSevenOfHisBulletsFellIt) {
    enemyonfoot* m = nullptr;
    extra = [&](engine::Scene& s) {
        engine::SceneObject& o = officer->object();
        auto& rb = add<engine::Rigidbody>(o);
        rb.useGravity = false;
        // Frozen, as the member is below, so that no hit or contact pushes either out of the
        // other's volume or out of the line of fire.
        rb.constraints = engine::Rigidbody::kFreezeAll;
        sensing(s, o, 7.0f);
        officer->pistolgun = officerGun;
        officerGun->setActive(false);
        bullets(add<engine::ParticleEffect>(s.createObject("Muzzle", officerGun)), 5.0f);
        m = &member(s, "Gangster", {0.0f, 0.0f, 5.0f});
        m->object().getComponent<engine::Rigidbody>()->constraints = engine::Rigidbody::kFreezeAll;
        m->object().setRotation(engine::Quat::euler(0.0f, 180.0f, 0.0f));
        sensing(s, m->object(), 7.0f);
        bullets(*m->gun->getComponent<engine::ParticleEffect>(), 2.0f);
    };
    prefs->set("money", 0);
    play();
    run(1.0);
    EXPECT_TRUE(officer->oneshot) << "he fights the member in his volume";
    EXPECT_TRUE(m->shoot) << "and it shoots at him";
    // Seven bullets at the officer's 5 a second take about 1.4 s, so 3 s leave room to spare.
    run(3.0);
    ASSERT_TRUE(m->dead);
    EXPECT_EQ(savedMoney(), 170);
    EXPECT_FALSE(officer->oneshot) << "his fight ended with its death";
    // The 0.02 undoes the heal so that only whole hits remain: after two hits the bar reads 1 -
    // 0.10 + 0.02 = 0.92, lost is 0.08 + 0.02 = 0.10, and 0.10 / 0.05 is 2. One hit gives 0.05,
    // just above the 0.04 limit.
    const float lost = 1.0f - officer->health->fillAmount() + 0.02f;  // less the kill's heal
    EXPECT_GT(lost, 0.04f) << "some of its bullets reached him";
    EXPECT_NEAR(lost / 0.05f, std::round(lost / 0.05f), 1e-3f) << "each bullet took 0.05";
}

TEST_F(FightTest, AHiredGunmanWalksToItsGangShootsEachDownAndLeaves) {
    gunman* g = nullptr;
    std::vector<enemyonfoot*> gang;
    extra = [&](engine::Scene& s) {
        engine::SceneObject& street = ground(s);
        g = &hired(s, "Gunman", {0.0f, 0.0f, -10.0f});
        auto& rb = add<engine::Rigidbody>(g->object());
        // Kinematic, so that physics forces do not compete with the navigation agent for its
        // position.
        rb.isKinematic = true;
        add<engine::NavMeshAgent>(g->object()).speed = 4.0f;
        sensing(s, g->object(), 6.0f);
        bullets(*g->revolver->child(0)->getComponent<engine::ParticleEffect>(), 4.0f);
        for (int k = 0; k < 3; ++k) {
            // The members stand at x -12, 0 and 12. That spacing is twice the sensing radius of 6,
            // so the gunman has to walk from one to the next.
            enemyonfoot& m = member(s, "Gangster" + std::to_string(k), {12.0f * static_cast<float>(k) - 12.0f, 0.0f, 15.0f},
                                    {}, &street);
            m.object().getComponent<engine::Rigidbody>()->constraints = engine::Rigidbody::kFreezeAll;
            m.object().setActive(false);
            gang.push_back(&m);
            g->gang.push_back(&m);
        }
        g->object().setActive(false);  // hired later
    };
    play();
    g->object().setActive(true);
    run(1.0);
    for (enemyonfoot* m : gang) EXPECT_TRUE(m->object().activeSelf()) << "its gang shows up";
    EXPECT_TRUE(g->move);
    // The first walk is about 28 units at 4 a second, the later ones 12 each, so 40 s cover the
    // walks and three fights.
    run(40.0);
    for (enemyonfoot* m : gang) EXPECT_TRUE(m->dead) << m->object().name();
    EXPECT_FALSE(g->object().activeSelf()) << "its list done, it leaves";
}

}  // namespace
}  // namespace game::testing
