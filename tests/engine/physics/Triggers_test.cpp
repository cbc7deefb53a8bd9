/*
 * Checks which callbacks a pair of colliders sends, to whom and in what order, for triggers and a
 * few solid contacts. Probes attached to objects write lines such as "zone.enter(Crate)" into a
 * shared journal, and each test places colliders, steps the world and compares that journal with
 * an exact list. Since one overlap gives one line per step on each listening side, the number of
 * steps is part of each expectation. Objects that share a scene are kept far enough apart that
 * only the intended pairs meet.
 */
#include <algorithm>

#include "PhysicsFixture.hpp"

namespace engine::testing {
namespace {

using Triggers = PhysicsTest;

// Three steps inside give the enter and two stays, and the first step outside gives the exit. The
// two steps after that must add nothing.
const Journal kThrough = {"enter", "stay", "stay", "exit"};

// Each kind of pair passes a mover through a fixed collider the same way: outside for a step, inside for
// three, outside again. Both sides must hear enter, stay, stay, exit, nothing more. The cases stand 50 m
// apart in one scene.
TEST_F(Triggers, EveryKindOfPairReportsEnterStayExitOnBothSides) {
    struct Case {
        const char* what;
        // Builds the collider that stays in place, named V because the journal check at the end
        // looks for that name.
        std::function<SceneObject&(const Vec3& origin)> fixed;
        std::function<SceneObject&(const Vec3& start)> mover;  // returns the object to move
        // The way of moving is part of the case: through the transform, by teleporting the body,
        // or by a kinematic move.
        std::function<void(SceneObject& mover, const Vec3& to)> moveTo;
    };
    auto byTransform = [](SceneObject& m, const Vec3& to) { m.setPosition(to); };
    // Reaches 1 m either side of the origin. A ball of radius 0.5 waiting at x = -3 ends at -2.5,
    // so it starts clear by 1.5 m.
    auto staticTrigger = [this](const Vec3& at) -> SceneObject& { return box("V", at, {2, 2, 2}, true); };
    std::vector<Case> cases = {
        {"dynamic body teleported through its transform", staticTrigger,
         [this](const Vec3& p) -> SceneObject& {
             SceneObject& m = ball("M", p);
             body(m);
             return m;
         },
         byTransform},
        {"dynamic body teleported with setPosition", staticTrigger,
         [this](const Vec3& p) -> SceneObject& {
             SceneObject& m = ball("M", p);
             body(m);
             return m;
         },
         [](SceneObject& m, const Vec3& to) { m.getComponent<Rigidbody>()->setPosition(to); }},
        {"kinematic body moved with movePosition", staticTrigger,
         [this](const Vec3& p) -> SceneObject& {
             SceneObject& m = ball("M", p);
             body(m, true);
             return m;
         },
         [](SceneObject& m, const Vec3& to) { m.getComponent<Rigidbody>()->movePosition(to); }},
        {"static trigger moved over a static trigger", staticTrigger,
         [this](const Vec3& p) -> SceneObject& { return ball("M", p, 0.5f, true); }, byTransform},
        {"static solid moved into a static trigger", staticTrigger,
         [this](const Vec3& p) -> SceneObject& { return ball("M", p); }, byTransform},
        {"a body's trigger over a static solid",
         [this](const Vec3& at) -> SceneObject& {
             return box("V", at, {2, 2, 2});
         },
         [this](const Vec3& p) -> SceneObject& {
             // The body sits on a parent without a collider and the trigger on its child M. The
             // parent is returned because that is what has to be moved.
             SceneObject& root = object("MBody", p);
             body(root);
             ball("M", p, 0.5f, true, &root);
             return root;
         },
         byTransform},
        {"a kinematic body's trigger over a dynamic body's trigger",
         [this](const Vec3& at) -> SceneObject& {
             // Here both sides are triggers and both belong to bodies, one dynamic and one
             // kinematic.
             SceneObject& v = box("V", at, {2, 2, 2}, true);
             body(v);
             return v;
         },
         [this](const Vec3& p) -> SceneObject& {
             SceneObject& root = object("MBody", p);
             body(root, true);
             ball("M", p, 0.5f, true, &root);
             return root;
         },
         [](SceneObject& m, const Vec3& to) { m.getComponent<Rigidbody>()->movePosition(to); }},
    };

    struct Running {
        SceneObject* mover;
        Vec3 origin;
    };
    std::vector<Running> running;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Vec3 origin{50.0f * static_cast<float>(i), 0, 0};
        SceneObject& fixed = cases[i].fixed(origin);
        probe(fixed, label('v', i));
        SceneObject& mover = cases[i].mover(origin + Vec3{-3, 0, 0});
        // The probe goes on the object that holds the collider: the child when the mover is a body
        // with a separate part, otherwise the mover itself.
        SceneObject& sensing = mover.childCount() ? *mover.child(0) : mover;
        probe(sensing, label('m', i));
        running.push_back({&mover, origin});
    }

    // Everyone is still outside. An event in this step would show up as an extra entry in the
    // journals compared at the end.
    steps(1);
    // All cases move before the world steps, so they run through the same three steps together.
    for (std::size_t i = 0; i < cases.size(); ++i) cases[i].moveTo(*running[i].mover, running[i].origin);
    steps(3);
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i].moveTo(*running[i].mover, running[i].origin + Vec3{3, 0, 0});
    steps(3);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(phases(of(label('v', i))), kThrough);
        EXPECT_EQ(phases(of(label('m', i))), kThrough);
        // Guards the front() call below, which is undefined on an empty journal.
        ASSERT_FALSE(of(label('v', i)).empty());
        // The fixed side sees the collider's object, even when the mover's body sits on its parent.
        EXPECT_EQ(of(label('v', i)).front(), label('v', i) + ".enter(M)");
        ASSERT_FALSE(of(label('m', i)).empty());
        EXPECT_EQ(of(label('m', i)).front(), label('m', i) + ".enter(V)");
    }
}

TEST_F(Triggers, StaysEveryStepWhileABodyRestsAndSleepsInside) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& zone = box("Zone", {0, 2.1f, 0}, {4, 4, 4}, true);  // clear of the ground, or it would see it too
    probe(zone, "zone");
    // Spans y 0.5 to 1.5 at first and 0 to 1 at rest, while the zone begins at 0.1. The crate is
    // therefore inside from the first step and stays inside after landing.
    SceneObject& crate = box("Crate", {0, 1, 0});
    Rigidbody& rb = body(crate, false, true);
    steps(300);  // six seconds: long enough to fall asleep
    EXPECT_TRUE(rb.isSleeping()) << "the case this test is about: a sleeping body inside a volume";
    Journal seen = of("zone");
    // Fatal on a mismatch, because front() below needs at least one entry.
    ASSERT_EQ(seen.size(), 300u) << "one notification per step, from the very first";
    EXPECT_EQ(seen.front(), "zone.enter(Crate)");
    // One enter and 299 stays make up the 300 steps, so sleep has not left a gap anywhere.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "zone.stay(Crate)"), 299);
}

// However a collider leaves the world, it sends no exit; back inside, it enters afresh.
TEST_F(Triggers, LeavingTheWorldSendsNoExitAndComingBackEntersAgain) {
    struct Case {
        const char* what;
        // Called twice for each case, first with back = false to take the collider out, then with
        // back = true to restore it.
        std::function<void(SceneObject& root, SceneObject& part, bool back)> toggle;
    };
    std::vector<Case> cases = {
        {"collider disabled",
         [](SceneObject&, SceneObject& part, bool back) { part.getComponent<SphereCollider>()->setEnabled(back); }},
        {"object deactivated", [](SceneObject&, SceneObject& part, bool back) { part.setActive(back); }},
        {"parent deactivated", [](SceneObject& root, SceneObject&, bool back) { root.setActive(back); }},
        {"rigidbody disabled (its collider turns static)",
         [](SceneObject& root, SceneObject&, bool back) { root.getComponent<Rigidbody>()->setEnabled(back); }},
        {"collider disabled and enabled again between two steps",
         [](SceneObject&, SceneObject& part, bool back) {
             // The first call does nothing, so that the disabling and enabling both fall between
             // the same two steps. The world never steps with the collider off, yet a fresh enter
             // is expected.
             if (!back) return;
             part.getComponent<SphereCollider>()->setEnabled(false);
             part.getComponent<SphereCollider>()->setEnabled(true);
         }},
    };
    std::vector<std::pair<SceneObject*, SceneObject*>> movers;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Vec3 at{50.0f * static_cast<float>(i), 0, 0};
        probe(box("Zone", at, {4, 4, 4}, true), label('z', i));
        SceneObject& root = object("Root", at);
        body(root);
        SceneObject& part = ball("Bodywork", at, 0.5f, false, &root);
        movers.push_back({&root, &part});
    }
    // Three rounds of two steps: inside, toggled away, restored. A case that is really gone is
    // silent in the middle round, which leaves four entries instead of six.
    steps(2);
    for (std::size_t i = 0; i < cases.size(); ++i) cases[i].toggle(*movers[i].first, *movers[i].second, false);
    steps(2);
    for (std::size_t i = 0; i < cases.size(); ++i) cases[i].toggle(*movers[i].first, *movers[i].second, true);
    steps(2);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // The expectation is picked from the case's name: it begins with "rigidbody", contains
        // "between", or is neither. Rewording a name can therefore switch the journal it is
        // compared with.
        std::string what = cases[i].what;
        Journal expected = what.rfind("rigidbody", 0) == 0
                               // the collider never left: it only stopped moving with a body
                               ? Journal{"enter", "stay", "stay", "stay", "stay", "stay"}
                               : what.find("between") != std::string::npos
                                     ? Journal{"enter", "stay", "stay", "stay", "enter", "stay"}
                                     : Journal{"enter", "stay", "enter", "stay"};
        // In the "between" case the third and fourth steps still report stays, and only the fifth
        // starts again with an enter.
        EXPECT_EQ(phases(of(label('z', i))), expected);
    }
}

TEST_F(Triggers, DestroyedObjectsGoQuietlyEvenFromInsideACallback) {
    // Covers y from -1 to 1. Bill1 spans 0.4 to 1.4, so it reaches both this zone and Other, whose
    // underside is at 1.2.
    SceneObject& zone = box("Zone", {0, 0, 0}, {6, 2, 2}, true);
    Probe& z = probe(zone, "zone");
    SceneObject& bill1 = ball("Bill1", {-1, 0.9f, 0});
    body(bill1, true);
    probe(bill1, "bill1");
    SceneObject& bill2 = ball("Bill2", {1, 0, 0});
    body(bill2, true);
    probe(bill2, "bill2");
    SceneObject& other = box("Other", {-1, 1.7f, 0}, {1, 1, 1}, true);  // touches Bill1, not the zone
    probe(other, "other");
    // The zone collects every bill that enters it.
    z.onEnter = [](Probe& self, Collider& c) { self.scene().destroy(c.object()); };
    // Both bills overlap the zone in this one step, and each is destroyed by the callback that
    // reports it. The second must still be reported although the first has just gone.
    steps(1);
    EXPECT_EQ(of("zone"), (Journal{"zone.enter(Bill1)", "zone.enter(Bill2)"}));
    EXPECT_TRUE(of("bill1").empty()) << "a destroyed object hears nothing more, not even the rest of its enter";
    EXPECT_TRUE(of("other").empty()) << "pairs of a destroyed collider later in the same step are dropped";
    steps(3);
    // The two enters from the first step are the whole journal, even after three more steps.
    EXPECT_EQ(take().size(), 2u) << "no exits, no stays afterwards";
    // The world must also have forgotten the pairs themselves, not merely stopped reporting them.
    EXPECT_EQ(world->pairCount(), 0u);
}

TEST_F(Triggers, ACallbackThatSwapsTheSceneEndsTheStepsCallbacks) {
    SceneObject& door = box("Door", {0, 0, 0}, {2, 2, 2}, true);
    // Replaces the active scene while the step is still delivering callbacks for the old one.
    // After this the test asks only the journal and the world, not the objects of the old scene.
    probe(door, "door").onEnter = [this](Probe&, Collider&) {
        engine.scenes().setActive(std::make_unique<Scene>(engine, "Next", 1));
    };
    // Overlaps the door from the start, so the first step already triggers the swap.
    SceneObject& officer = ball("Officer", {0, 0, 0});
    body(officer);
    probe(officer, "officer");
    steps(1);
    EXPECT_EQ(journal, (Journal{"door.enter(Officer)"})) << "the officer's half went with his scene";
    steps(2);
    // The new scene has no objects with colliders, so anything counted here would be left over
    // from the old one.
    EXPECT_EQ(world->colliderCount(), 0u);
}

TEST_F(Triggers, ASideThatDeactivatesItselfDoesNotSilenceTheOtherSide) {
    SceneObject& pickup = ball("Pickup", {0, 0, 0}, 0.5f, true);  // lower id: it hears first
    Probe& p = probe(pickup, "pickup");
    p.onEnter = [](Probe& self, Collider&) {
        // Takes the pickup out of the world halfway through delivering the pair: its own side has
        // been called, the officer's has not.
        self.object().setActive(false);
        self.journal->push_back("pickup.after");  // the callback itself runs to its end
    };
    // Starts 5 m away, so the enter happens only after the move below and not in the first step.
    SceneObject& officer = ball("Officer", {5, 0, 0});
    body(officer);
    probe(officer, "officer");
    steps(1);
    officer.setPosition({0, 0, 0});
    steps(3);
    // The officer still hears his enter, but no stay and no exit follow in the remaining steps,
    // because the pickup is no longer active.
    EXPECT_EQ(journal, (Journal{"pickup.enter(Officer)", "pickup.after", "officer.enter(Pickup)"}));
}

TEST_F(Triggers, CallbacksReachDisabledComponentsAndTheBodysObject) {
    // At x = -10 the wide sensor reaches only to -7, clear of the exit, which begins at -2.
    SceneObject& car = object("Car", {-10, 0, 0});
    body(car);
    // The probes are disabled on purpose: the expectations below hold only if callbacks are
    // delivered to disabled components too.
    probe(car, "car").setEnabled(false);
    SceneObject& shell = box("Shell", {-10, 0, 0}, {2, 1, 4}, false, &car);
    probe(shell, "shell").setEnabled(false);
    ball("Sensor", {-10, 0, 0}, 3.0f, true, &car);
    SceneObject& exit = box("Exit", {0, 0, 0}, {4, 4, 4}, true);
    probe(exit, "exit");
    steps(1);
    car.setPosition({0, 0, 0});
    steps(1);
    // The shell hears about its own collider alone, while the car, which holds the body, hears for
    // both parts. Shell and sensor overlap throughout, yet neither is reported to the other, since
    // they belong to one body.
    EXPECT_EQ(of("shell"), (Journal{"shell.enter(Exit)"}));
    EXPECT_EQ(of("car"), (Journal{"car.enter(Exit)", "car.enter(Exit)"})) << "once for the shell, once for the sensor";
    EXPECT_EQ(of("exit"), (Journal{"exit.enter(Shell)", "exit.enter(Sensor)"}));
}

TEST_F(Triggers, TheLayerMatrixKeepsPairsApart) {
    world->setLayerName(8, "Player");
    world->setLayerName(9, "Sensor");
    world->setLayerName(10, "Region");
    // Only this pair of layers is switched off. The officer's own layer still meets Region, and
    // Sensor still meets the enemy's layer.
    world->setLayerCollision("Sensor", "Region", false);
    // The officer: a solid body and a wide sensing trigger; a region volume should see him once.
    SceneObject& officer = object("Officer", {0, 0, 0});
    officer.setLayer(8);
    body(officer);
    officer.addComponent<CapsuleCollider>();
    SceneObject& sense = ball("Sense", {0, 0, 0}, 3.0f, true, &officer);
    sense.setLayer(9);
    probe(sense, "sense");
    // Spans x from -4 to 0. It overlaps both the officer's capsule and his 3 m sensing ball, so a
    // missing layer check would add entries for Sense.
    SceneObject& region = box("Region", {-2, 0, 0}, {4, 4, 4}, true);
    region.setLayer(10);
    probe(region, "region");
    // Spans x from 1.5 to 2.5: inside the sensing ball, but clear of the capsule and the region.
    SceneObject& enemy = ball("Enemy", {2, 0, 0}, 0.5f, true);
    enemy.setLayer(0);
    steps(3);
    EXPECT_EQ(of("region"), (Journal{"region.enter(Officer)", "region.stay(Officer)", "region.stay(Officer)"}));
    EXPECT_EQ(of("sense"), (Journal{"sense.enter(Enemy)", "sense.stay(Enemy)", "sense.stay(Enemy)"}));

    // Solid pairs obey it too: a ghost falls through the ground it ignores, and nobody hears of it.
    world->setLayerName(11, "Ghost");
    world->setLayerCollision("Ghost", "Default", false);
    probe(box("Ground", {20, -0.5f, 0}, {4, 1, 4}), "ground");
    SceneObject& ghost = ball("Ghost", {20, 1, 0});
    ghost.setLayer(11);
    body(ghost, false, true);
    steps(60);
    // The ground's underside is at -1, so a ball of radius 0.5 centred below -2 has passed right
    // through it.
    EXPECT_LT(ghost.position().y, -2.0f);
    EXPECT_TRUE(of("ground").empty());

    // Within one body each part keeps its own layer: the ghostly skid sinks in, the hull lands.
    SceneObject& sled = object("Sled", {40, 3, 0});
    body(sled, false, true);
    // Given in world coordinates, the skid hangs 1 m below the sled's origin. If it collided with
    // the floor, the sled would come to rest at about 1.1 instead of the 0.5 that the hull allows.
    box("Skid", {40, 2, 0}, {1, 0.2f, 1}, false, &sled).setLayer(11);
    box("Hull", {40, 3, 0}, {1, 1, 1}, false, &sled);
    probe(box("Floor", {40, -0.5f, 0}, {4, 1, 4}), "floor");
    steps(100);
    EXPECT_NEAR(sled.position().y, 0.5f, 0.05f);
    ASSERT_FALSE(of("floor").empty());
    // The skid reaches the floor first, so the first line would name it if its layer were not
    // respected.
    EXPECT_EQ(of("floor").front(), "floor.hit(Hull)");
}

TEST_F(Triggers, SameSceneAndInputGiveTheSameRun) {
    auto run = [](Journal& out) {
        // Each run builds its own engine and scene, so nothing can carry over from the first to
        // the second. The engine is destroyed when the lambda returns, while the journal it writes
        // to lives on in the caller.
        Engine e{11};
        installPhysics(e);
        Scene& s = e.scene();
        SceneObject& ground = s.createObject("Ground");
        ground.addComponent<BoxCollider>().size = {20, 1, 20};
        ground.setPosition({0, -0.5f, 0});
        SceneObject& zone = s.createObject("Zone");
        auto& volume = zone.addComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.size = {3, 3, 3};
        Probe& p = zone.addComponent<Probe>();
        p.journal = &out;
        p.label = "zone";
        std::vector<SceneObject*> crates;
        for (int i = 0; i < 12; ++i) {
            SceneObject& c = s.createObject("Crate" + std::to_string(i));
            c.addComponent<BoxCollider>();
            c.addComponent<Rigidbody>();
            // The crates start 0.1 m apart in height and are shifted by up to 0.6 m in x and 0.2 m
            // in z, so the pile topples and collides in many ways. That gives differences in
            // solving order a chance to show.
            c.setPosition({0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i),
                           0.2f * static_cast<float>(i % 2)});
            crates.push_back(&c);
        }
        for (int i = 0; i < 150; ++i) e.frame(0.02f);
        for (SceneObject* c : crates) {
            Vec3 p = c->position();
            Quat q = c->rotation();
            // Final poses are compared as text with six decimals, next to the zone's events.
            out.push_back(std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + " " +
                          std::to_string(q.x) + " " + std::to_string(q.w));
        }
    };
    Journal first, second;
    run(first);
    run(second);
    EXPECT_EQ(first, second);
    // Twelve lines are poses, so this demands at least 89 zone events and keeps two nearly empty
    // runs from passing as equal.
    EXPECT_GT(first.size(), 100u);
}

}  // namespace
}  // namespace engine::testing
