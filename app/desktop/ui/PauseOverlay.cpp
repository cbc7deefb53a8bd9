#include "app/desktop/ui/PauseOverlay.hpp"

#include <imgui.h>

namespace desktop {

PauseChoice drawPauseOverlay(float width, float height) {
    PauseChoice choice;
    // On the background list after the game's UI: over the game, under ImGui's own panel.
    ImGui::GetBackgroundDrawList()->AddRectFilled({0, 0}, {width, height}, IM_COL32(0, 0, 0, 110));
    const ImVec2 size{220, 150};
    ImGui::SetNextWindowPos({(width - size.x) * 0.5f, (height - size.y) * 0.5f});
    ImGui::SetNextWindowSize(size);
    ImGui::Begin("##pause", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    ImGui::SetCursorPosX((size.x - ImGui::CalcTextSize("Paused").x) * 0.5f);
    ImGui::TextUnformatted("Paused");
    ImGui::Spacing();
    if (ImGui::Button("Resume", {size.x - 16, 44})) choice.resume = true;
    if (ImGui::Button("Quit", {size.x - 16, 44})) choice.quit = true;
    ImGui::End();
    return choice;
}

}  // namespace desktop
