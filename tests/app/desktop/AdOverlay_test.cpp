// The banner's text reads on whatever strip colour the game gives it.
#include <gtest/gtest.h>

#include "app/desktop/ui/AdOverlay.hpp"
#include "engine/core/Color.hpp"

namespace desktop {
namespace {

TEST(BannerText, IsLightOnADarkStripAndDarkOnALightOne) {
    const ImU32 onBlack = bannerTextColour({0.0f, 0.0f, 0.0f, 1.0f});
    const ImU32 onWhite = bannerTextColour({1.0f, 1.0f, 1.0f, 1.0f});
    auto brightness = [](ImU32 c) { return ((c >> IM_COL32_R_SHIFT) & 0xFF) + ((c >> IM_COL32_G_SHIFT) & 0xFF); };
    EXPECT_GT(brightness(onBlack), 400u);
    EXPECT_LT(brightness(onWhite), 120u);
    EXPECT_EQ(bannerTextColour({0.1f, 0.2f, 0.6f, 1.0f}), onBlack) << "a navy strip is dark";
}

}  // namespace
}  // namespace desktop
