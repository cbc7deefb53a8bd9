/*
 * Lists the game's ad tools in a small window and runs one on a click or a number key. Both ways
 * go through the same helper and take their order from game::adTools(), so the printed number
 * matches the key.
 */
#include "app/desktop/ui/AdToolsMenu.hpp"

#include <string>

#include <imgui.h>

#include "app/desktop/ui/ImGuiLayer.hpp"
#include "game/services/AdTools.hpp"

namespace desktop {

namespace {

constexpr const char* kTitle = "广告工具 Ad tools (F6)";
constexpr const char* kOn = "开 on";

void use(engine::Engine& engine, const game::AdToolInfo& tool) {
    // A switch is sent the opposite of its present state; a tool that is not a switch is always
    // sent true.
    const bool on = tool.isSwitch ? !game::adToolOn(engine, tool.tool) : true;
    game::applyAdTool(engine, tool.tool, on);
}

}  // namespace

AdToolsMenu::AdToolsMenu(ImGuiLayer& imgui) {
    imgui.noteText(kTitle);
    imgui.noteText(kOn);
    for (const game::AdToolInfo& tool : game::adTools()) imgui.noteText(tool.label);
}

bool AdToolsMenu::handleKey(SDL_Keycode key, engine::Engine& engine) {
    // Digit key codes are consecutive, so key 3 gives index 2, and a tenth tool can be reached
    // just by clicking. False tells the caller that the key was not used here.
    if (!shown || key < SDLK_1 || key > SDLK_9) return false;
    const auto tools = game::adTools();
    const auto index = static_cast<std::size_t>(key - SDLK_1);
    if (index >= tools.size()) return false;
    use(engine, tools[index]);
    return true;
}

void AdToolsMenu::draw(engine::Engine& engine) {
    if (!shown) return;
    ImGui::SetNextWindowPos({8, 8}, ImGuiCond_Appearing);
    ImGui::SetNextWindowBgAlpha(0.85f);
    // Above a full-screen ad too: that is when a developer wants to change what the ad does.
    ImGui::SetNextWindowFocus();
    ImGui::Begin(kTitle, &shown, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
    int key = 1;
    for (const game::AdToolInfo& tool : game::adTools()) {
        std::string label = std::to_string(key++) + "  " + tool.label;
        if (tool.isSwitch && game::adToolOn(engine, tool.tool)) label += std::string("   [") + kOn + "]";
        if (ImGui::Selectable(label.c_str())) use(engine, tool);
    }
    ImGui::End();
}

}  // namespace desktop
