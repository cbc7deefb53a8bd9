// Every game fixture runs the frame the player runs, so that what a test sees in one frame (clip events
// after agents moved, hits after the physics step) is what the game does.
#include <gtest/gtest.h>

#include "tests/GameFrame.hpp"
#include "tests/game/arrests/ArrestsFixture.hpp"

namespace game::testing {
namespace {

// The fixtures script their ads, so the game's ad clock is not there.
const auto kFixtureFrame = testing_frame::gameFrameWithout({engine::FrameSlot::Services});

class AdsFrame : public AdsFixture {};
class PlayerFrame : public PlayerFixture {};
class ArrestsFrame : public ArrestsFixture {};

TEST_F(AdsFrame, IsTheGamesFrame) { EXPECT_EQ(engine.frameOrder(), kFixtureFrame); }
TEST_F(PlayerFrame, IsTheGamesFrame) { EXPECT_EQ(engine.frameOrder(), kFixtureFrame); }
TEST_F(ArrestsFrame, IsTheGamesFrame) { EXPECT_EQ(engine.frameOrder(), kFixtureFrame); }

}  // namespace
}  // namespace game::testing
