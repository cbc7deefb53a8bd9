// The game as the desktop and the runner set it up: its modules run in the documented frame.
#include <gtest/gtest.h>

#include "tests/GameFrame.hpp"
#include "tests/app/sim/RunFixture.hpp"

namespace sim {
namespace {

class GameSetupTest : public testing::RunFixture {};

TEST_F(GameSetupTest, TheGameRunsItsModulesInTheDocumentedFrame) {
    EXPECT_EQ(setup().engine().frameOrder(), testing_frame::kGameFrame);
}

}  // namespace
}  // namespace sim
