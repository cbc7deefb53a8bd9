// The developer's ad menu (F6): the ad tools of game/services/AdTools as a small list, each with a
// number key (1 to 9) while the menu is open. Forced outcomes show whether they are on.
#pragma once

#include <SDL_keycode.h>

namespace engine {
class Engine;
}

namespace desktop {

class ImGuiLayer;

class AdToolsMenu {
public:
    // Notes the menu's labels, so their glyphs are in the font.
    explicit AdToolsMenu(ImGuiLayer& imgui);

    bool shown = false;

    // A number key while the menu is open: toggles that switch, or does that action. True if it was one.
    bool handleKey(SDL_Keycode key, engine::Engine& engine);
    void draw(engine::Engine& engine);
};

}  // namespace desktop
