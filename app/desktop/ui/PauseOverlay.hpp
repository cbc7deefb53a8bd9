// The pause screen (Esc): the game stands still under a dimmed panel with Resume and Quit.
#pragma once

namespace desktop {

struct PauseChoice {
    bool resume = false;
    bool quit = false;
};

PauseChoice drawPauseOverlay(float displayWidth, float displayHeight);

}  // namespace desktop
