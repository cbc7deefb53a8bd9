// The desktop's test engine draws the state of the frame the player runs.
#include <gtest/gtest.h>

#include "tests/GameFrame.hpp"
#include "tests/app/desktop/DesktopFixture.hpp"

namespace desktop {
namespace {

class DesktopFrame : public testing::DesktopTest {};

TEST_F(DesktopFrame, IsTheGamesFrameWithoutServicesOrStore) {
    using engine::FrameSlot;
    EXPECT_EQ(engine.frameOrder(), testing_frame::gameFrameWithout({FrameSlot::Services, FrameSlot::Store}));
}

}  // namespace
}  // namespace desktop
