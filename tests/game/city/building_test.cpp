#include "game/city/building.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "tests/game/player/PlayerFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

// The officer at the origin without a body of his own, the camera 10 units behind him and up; walls
// stand between them.
class SeeThroughTest : public PlayerFixture {
protected:
    SeeThroughTest() {
        officerStart = {0.0f, 0.0f, 0.0f};
        cameraStart = {0.0f, 10.0f, -10.0f};
        play();
    }

    // A wall across the line of sight at depth z; tagged "building", with or without a building holder.
    engine::SceneObject& wall(const char* name, float z, bool holder = true, const char* tag = "building") {
        engine::SceneObject& w = engine.scene().createObject(name);
        w.setTag(tag);
        w.setPosition({0.0f, 5.0f, z});
        add<engine::BoxCollider>(w).size = {4.0f, 4.0f, 0.5f};
        add<engine::MeshRenderer>(w).setMaterial("building");
        if (holder) add<building>(w).alpha = "building_seethrough";
        return w;
    }
    static std::string look(engine::SceneObject& o) { return o.getComponent<engine::MeshRenderer>()->materialName(); }
    // Puts a wall in or out of the line of sight.
    static void block(engine::SceneObject& w, bool inTheWay) { w.setPosition({inTheWay ? 0.0f : 30.0f, 5.0f, w.position().z}); }
};

TEST_F(SeeThroughTest, ABuildingInTheWayTurnsSeeThroughUntilTheRayMeetsSomethingElse) {
    engine::SceneObject& a = wall("A", -5.0f);
    frames(2);
    EXPECT_EQ(a.getComponent<building>()->fm, "building") << "its own material, read on its first frame";
    EXPECT_EQ(look(a), "building_seethrough");
    EXPECT_EQ(follow->building, &a);

    // Out of the way, with nothing else on the line (the officer has no body yet): it stays see-through.
    block(a, false);
    frames(3);
    EXPECT_EQ(look(a), "building_seethrough");

    // The ray now meets the officer himself.
    add<engine::BoxCollider>(officer->object());
    frames(3);
    EXPECT_EQ(look(a), "building");
    EXPECT_EQ(follow->building, nullptr);
}

TEST_F(SeeThroughTest, MovingStraightFromOneBuildingOntoAnotherGivesTheFirstItsLookBack) {
    engine::SceneObject& a = wall("A", -5.0f);
    engine::SceneObject& b = wall("B", -3.0f);
    block(b, false);
    frames(2);
    ASSERT_EQ(look(a), "building_seethrough");
    block(a, false);
    block(b, true);
    frames(2);
    EXPECT_EQ(look(b), "building_seethrough");
    EXPECT_EQ(look(a), "building");
    EXPECT_EQ(follow->building, &b);
}

TEST_F(SeeThroughTest, ARankGateTaggedBuildingIsSomethingElse) {
    engine::SceneObject& a = wall("A", -5.0f);
    engine::SceneObject& gate = wall("Gate", -3.0f, /*holder=*/false);
    block(gate, false);
    frames(2);
    ASSERT_EQ(look(a), "building_seethrough");
    block(a, false);
    block(gate, true);
    frames(2);
    EXPECT_EQ(look(gate), "building") << "no see-through material to put on";
    EXPECT_EQ(look(a), "building");
    EXPECT_EQ(follow->building, nullptr);
}

TEST_F(SeeThroughTest, AnUntaggedWallWithAHolderIsNotMadeSeeThrough) {
    engine::SceneObject& w = wall("Wall", -5.0f, true, "Untagged");
    frames(2);
    EXPECT_EQ(look(w), "building");
}

// A prison: walls tagged "building" under one holder with no mesh of its own, and a floor of another
// material. Whichever wall the ray meets, every wall fades, and every wall comes back.
TEST_F(SeeThroughTest, ABuildingOfSeveralWallsTurnsSeeThroughAsAWhole) {
    engine::SceneObject& block = engine.scene().createObject("Block");
    engine::SceneObject& front = wall("Front", -5.0f, false);
    engine::SceneObject& back = wall("Back", -3.0f, false);
    engine::SceneObject& floor = engine.scene().createObject("Floor", &block);
    add<engine::MeshRenderer>(floor).setMaterial("concrete");
    front.setParent(&block, true);
    back.setParent(&block, true);
    add<building>(block).alpha = "building_seethrough";
    frames(2);
    EXPECT_EQ(block.getComponent<building>()->fm, "building") << "the walls' material, not the floor's";
    EXPECT_EQ(look(front), "building_seethrough");
    EXPECT_EQ(look(back), "building_seethrough");
    EXPECT_EQ(look(floor), "concrete");
    EXPECT_EQ(follow->building, &block);

    add<engine::BoxCollider>(officer->object());
    block.setPosition({30.0f, 0.0f, 0.0f});
    frames(3);
    EXPECT_EQ(look(front), "building");
    EXPECT_EQ(look(back), "building");
    EXPECT_EQ(follow->building, nullptr);
}

}  // namespace
}  // namespace game::testing
