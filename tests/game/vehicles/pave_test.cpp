// Marker tiles: blinking between their two looks until the officer steps on them, or finished from the
// start once the rank is above their unlock rank.
#include <gtest/gtest.h>

#include "engine/render/OffscreenIndicator.hpp"
#include "game/vehicles/pave.hpp"
#include "tests/game/vehicles/VehiclesFixture.hpp"

namespace game::testing {
namespace {

// Puts one tile with a collider, a renderer and an offscreen indicator ten units from the origin
// and watches it blink, then finish. The callback stored by the constructor creates the tile and
// sets the three pointers again for each scene, so they are valid only after play(). A finished
// tile disables itself.
class PaveTest : public VehiclesFixture {
protected:
    PaveTest() {
        more = [this](engine::Scene& s) {
            engine::SceneObject& t = s.createObject("Tile");
            t.setPosition({-10.0f, 0.0f, 0.0f});
            auto& box = add<engine::BoxCollider>(t);
            box.size = {2.0f, 0.2f, 2.0f};
            mesh = &add<engine::MeshRenderer>(t);
            mesh->material = "white";
            indicator = &add<engine::OffscreenIndicator>(t);
            tile = &add<pave>(t);
            tile->m1 = "yellow";
            tile->m2 = "white";
            tile->unlockrank = 3;
        };
    }
    pave* tile = nullptr;
    engine::MeshRenderer* mesh = nullptr;
    engine::OffscreenIndicator* indicator = nullptr;
};

TEST_F(PaveTest, ATileBlinksEveryThreeTenthsUntilTheOfficerStepsOnIt) {
    play();
    EXPECT_TRUE(tile->enabled());
    EXPECT_FALSE(tile->go);
    // 0.32 s is just past the flip at 0.3 s; the next run brings the total to 0.62 s, past the
    // flip at 0.6 s and short of 0.9 s.
    run(0.32);
    EXPECT_TRUE(tile->go) << "the target look flips after 0.3 s";
    run(0.3);
    EXPECT_FALSE(tile->go);

    officer->object().setPosition(tile->object().position());  // he steps onto it
    frames(2);
    EXPECT_FALSE(tile->enabled());
    EXPECT_EQ(mesh->materialName(), "yellow");
    EXPECT_FALSE(mesh->blending());
    EXPECT_FALSE(indicator->enabled());
}

TEST_F(PaveTest, ARankAboveTheUnlockRankFinishesItFromTheFirstFrame) {
    for (int rank : {3, 4}) {
        SCOPED_TRACE(rank);
        // The rank is saved before play() because the tile has to be finished from its start.
        saved(Key::rank, rank);
        play();
        EXPECT_EQ(tile->enabled(), rank == 3) << "only a rank above 3 finishes it";
        EXPECT_EQ(mesh->materialName() == "yellow", rank == 4);
    }
}

}  // namespace
}  // namespace game::testing
