// The city's first minute as a new player meets it. Running into a criminal arrests him wherever the two
// figures meet, not only where their bodies meet head on: the officer steered with the thumb at run and
// walk speed from four sides and at the frame rates of real displays, passing the criminal dead on, half
// a body to the side, or arm against arm. Neither the prison nor a tree hides the officer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "app/common/Query.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/arrests/thief.hpp"
#include "game/player/policemain.hpp"
#include "tests/app/sim/RunFixture.hpp"

namespace sim {
namespace {

struct Side {
    const char* name;
    float x, z;  // the way the officer runs
};
constexpr Side kSides[] = {{"north", 0, 1}, {"east", 1, 0}, {"south", 0, -1}, {"west", -1, 0}};

// Centre to centre across the way he runs. The figures' arms reach 0.485 from their centres, so at 0.93
// the arms still brush past each other; at 1.3 there is daylight between them.
constexpr float kHeadOn = 0.0f, kHalfBody = 0.5f, kArmAgainstArm = 0.93f, kClear = 1.3f;

class FirstMinute : public testing::RunFixture {
protected:
    // The city from a fresh data folder, two seconds in.
    engine::Engine& freshCity() {
        game.reset();
        std::filesystem::remove_all(dir / "data");
        app::GameSetup& g = setup();
        g.loadScene("1");
        engine::Engine& e = g.engine();
        for (int i = 0; i < 120; ++i) e.frame(1.0f / 60.0f);
        return e;
    }

    // One pass at the criminal from 3 units away; true if he was arrested on the way.
    bool pass(const Side& side, float across, float drag, float fps) {
        engine::Engine& e = freshCity();
        engine::SceneObject* criminal = app::findObject(e, "/Criminals/TutorialGroup/Criminal0");
        engine::SceneObject* officer = app::findObject(e, "/Officer");
        if (!criminal || !officer) {
            ADD_FAILURE() << "the city has no tutorial criminal or officer";
            return false;
        }
        const engine::Vec3 c = criminal->position();
        const engine::Vec3 start{c.x - side.x * 3.0f + side.z * across, 0.0f, c.z - side.z * 3.0f + side.x * across};
        officer->setPosition(start);
        for (int i = 0; i < 10; ++i) e.frame(1.0f / 60.0f);

        auto* input = e.find<engine::Input>();
        const engine::Vec2 thumb{270, 300};
        input->pointerDown(3, thumb);
        e.frame(1.0f / fps);
        input->pointerMove(3, {thumb.x + side.x * drag, thumb.y + side.z * drag});
        const auto* caught = criminal->getComponent<game::thief>();
        // Until he is 2 units past the criminal, or stopped by something else on the way.
        for (int frames = 0; frames < static_cast<int>(6.0f * fps) && !caught->dead; ++frames) {
            e.frame(1.0f / fps);
            const engine::Vec3 at = officer->position();
            if ((at.x - c.x) * side.x + (at.z - c.z) * side.z > 2.0f) break;
        }
        input->pointerUp(3, thumb);
        return caught->dead;
    }
};

TEST_F(FirstMinute, EveryPassWhereTheFiguresMeetArrests) {
    constexpr float kAcross[] = {kHeadOn, kHalfBody, kArmAgainstArm};
    constexpr float kRun = 80.0f, kWalk = 30.0f;  // thumb drags in screen pixels
    for (float fps : {30.0f, 60.0f, 144.0f})
        for (float drag : {kRun, kWalk})
            for (int s = 0; s < 4; ++s) {
                const float across = kAcross[(s + (drag == kRun ? 0 : 1)) % 3];
                SCOPED_TRACE(std::string(kSides[s].name) + (drag == kRun ? " running" : " walking") + " at " +
                             std::to_string(static_cast<int>(fps)) + " fps, " + std::to_string(across) +
                             " to the side");
                EXPECT_TRUE(pass(kSides[s], across, drag, fps));
            }
}

TEST_F(FirstMinute, PassingWithRoomBetweenArrestsNobody) {
    EXPECT_FALSE(pass(kSides[1], kClear, 80.0f, 60.0f));
    EXPECT_FALSE(pass(kSides[2], -kClear, 30.0f, 144.0f));
}

TEST_F(FirstMinute, ThePrisonsWallsTurnSeeThroughWhileTheOfficerIsBehindThem) {
    engine::Engine& e = freshCity();
    engine::SceneObject* officer = app::findObject(e, "/Officer");
    engine::SceneObject* back = app::findObject(e, "/Station1/Prison/SmallBlock/Back");
    engine::SceneObject* side = app::findObject(e, "/Station1/Prison/SmallBlock/SideL");
    ASSERT_TRUE(officer && back && side);
    auto look = [](engine::SceneObject* o) { return o->getComponent<engine::MeshRenderer>()->materialName(); };
    EXPECT_EQ(look(back), "stone");

    const engine::Vec3 behind = back->position() + engine::Vec3{0.0f, 0.0f, 1.2f};
    officer->setPosition(behind);
    for (int i = 0; i < 60; ++i) e.frame(1.0f / 60.0f);
    EXPECT_EQ(look(back), "stone_fade");
    EXPECT_EQ(look(side), "stone_fade") << "the prison fades as a whole";

    officer->setPosition(behind + engine::Vec3{0.0f, 0.0f, -14.0f});
    for (int i = 0; i < 60; ++i) e.frame(1.0f / 60.0f);
    EXPECT_EQ(look(back), "stone");
    EXPECT_EQ(look(side), "stone");
}

TEST_F(FirstMinute, ATreeBetweenTheCameraAndTheOfficerFadesAndBlocksNobody) {
    engine::Engine& e = freshCity();
    engine::SceneObject* officer = app::findObject(e, "/Officer");
    engine::SceneObject* crown = app::findObject(e, "/Park/ParkTree0/Crown");
    ASSERT_TRUE(officer && crown);
    auto look = [&] { return crown->getComponent<engine::MeshRenderer>()->materialName(); };
    EXPECT_EQ(look(), "tree_leaf");

    const engine::Vec3 tree = crown->parent()->position();
    officer->setPosition(tree + engine::Vec3{0.0f, 0.0f, 2.0f});
    for (int i = 0; i < 60; ++i) e.frame(1.0f / 60.0f);
    EXPECT_EQ(look(), "tree_leaf_fade");

    // Walking through where the crown hangs: the officer's body does not bump into it.
    auto* input = e.find<engine::Input>();
    input->pointerDown(3, {270, 300});
    e.frame(1.0f / 60.0f);
    input->pointerMove(3, {270, 220});  // down the screen: south, through the tree
    for (int i = 0; i < 90; ++i) e.frame(1.0f / 60.0f);
    input->pointerUp(3, {270, 220});
    EXPECT_LT(officer->position().z, tree.z - 1.0f) << "he walked on past the trunk's line";
}

// With the stack nearly full the arrow leads to the delivery pad in front of the prison: from behind
// the prison it points the way round, never through its walls.
TEST_F(FirstMinute, TheFullStacksArrowLeadsRoundThePrisonToThePad) {
    engine::Engine& e = freshCity();
    engine::SceneObject* officer = app::findObject(e, "/Officer");
    auto* cop = officer->getComponent<game::policemain>();
    engine::SceneObject* prison = app::findObject(e, "/Station1/Prison");
    engine::SceneObject* pad = app::findObject(e, "/Station1/Prison/Pad");
    ASSERT_TRUE(cop && prison && pad && cop->arrow);
    EXPECT_LT(engine::distance(cop->spos, pad->position()), 1.5f) << "the start place lies on the pad";

    cop->detainee = cop->capacity - 1;
    cop->arrow->setActive(true);
    auto* physics = e.find<engine::PhysicsWorld>();
    for (float across : {-2.0f, 0.0f, 2.5f}) {
        SCOPED_TRACE(across);
        officer->setPosition(prison->position() + engine::Vec3{across, 0.0f, 6.5f});
        for (int i = 0; i < 5; ++i) e.frame(1.0f / 60.0f);
        engine::Vec3 ahead = cop->arrow->forward();
        ahead.y = 0.0f;
        const engine::Vec3 from = officer->position() + engine::Vec3{0.0f, 1.0f, 0.0f};
        auto hit = physics->castSegment(from, from + 3.0f * ahead.normalized());
        EXPECT_FALSE(hit && hit->object->compareTag("building")) << "the arrow points into " << hit->object->path();
    }
}

}  // namespace
}  // namespace sim
