// The pause screen (Esc): the game stands still under a dimmed panel with Resume and Quit, in both
// languages like the rest of the HUD.
#pragma once

namespace desktop {

class ImGuiLayer;

struct PauseChoice {
    bool resume = false;
    bool quit = false;
};

// Notes the panel's Chinese texts, so their glyphs are in the font before it first shows.
void notePauseTexts(ImGuiLayer& imgui);
PauseChoice drawPauseOverlay(float displayWidth, float displayHeight);

}  // namespace desktop
