// The local ad network's ads on screen: a full-screen "video" with a countdown and a close button while
// an interstitial or rewarded ad shows, and a banner strip at the bottom while a banner is shown.
// Closing early is only a request: the ad service decides that a rewarded ad closed early pays nothing.
#pragma once

#include <vector>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "app/desktop/ui/ScreenMap.hpp"

namespace engine {
class LocalAdService;
struct Color;
}

namespace desktop {

class ImGuiLayer;

struct AdOverlayState {
    bool fullScreen = false;  // a full-screen ad covers the game (the game gets no touches)
    int bannerHeight = 0;     // ImGui units taken at the bottom by a banner
    // What the player pressed (close, click, a banner), as recorded inputs for the game to apply
    // (app/common/Replay.hpp): a session recording replays them.
    std::vector<nlohmann::json> inputs;
    // Where the full-screen ad's buttons were drawn, in ImGui units (window coordinates): the player's
    // targets, and a test's.
    ImVec2 closeMin, closeMax, learnMoreMin, learnMoreMax;
};

// The banner's text colour: dark on a light strip, light on a dark one, so it always reads.
ImU32 bannerTextColour(const engine::Color& strip);

class AdOverlay {
public:
    // Notes the overlay's Chinese texts, so their glyphs are in the font from the first frame.
    explicit AdOverlay(ImGuiLayer& imgui);

    // Draws as ImGui windows (they take the mouse from the game) and acts on presses at once.
    AdOverlayState draw(engine::LocalAdService& ads, float displayWidth, float displayHeight);

private:
    void drawBanners(engine::LocalAdService& ads, float width, float height, AdOverlayState& state);
    ImGuiLayer& imgui_;
};

}  // namespace desktop
