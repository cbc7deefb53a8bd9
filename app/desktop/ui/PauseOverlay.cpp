/*
 * Dims the screen and shows a centred panel whose two buttons report back through a returned
 * PauseChoice. No state is kept between frames, so the caller draws it on each paused frame and
 * acts on the result at once.
 */
#include "app/desktop/ui/PauseOverlay.hpp"

#include <imgui.h>

#include "app/desktop/ui/ImGuiLayer.hpp"

namespace desktop {

namespace {
constexpr const char* kPaused = "暂停 Paused";
constexpr const char* kResume = "继续 Resume";
constexpr const char* kQuit = "退出 Quit";
}  // namespace

void notePauseTexts(ImGuiLayer& imgui) {
    for (const char* text : {kPaused, kResume, kQuit}) imgui.noteText(text);
}

PauseChoice drawPauseOverlay(float width, float height) {
    PauseChoice choice;
    // On the background list after the game's UI: over the game, under ImGui's own panel.
    ImGui::GetBackgroundDrawList()->AddRectFilled({0, 0}, {width, height}, IM_COL32(0, 0, 0, 110));
    const ImVec2 size{220, 150};
    ImGui::SetNextWindowPos({(width - size.x) * 0.5f, (height - size.y) * 0.5f});
    ImGui::SetNextWindowSize(size);
    ImGui::Begin("##pause", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    // Centres the title by its measured width: a text 100 wide starts at (220 - 100) / 2 = 60.
    ImGui::SetCursorPosX((size.x - ImGui::CalcTextSize(kPaused).x) * 0.5f);
    ImGui::TextUnformatted(kPaused);
    ImGui::Spacing();
    // Button is true just in the frame of the click; otherwise both flags stay false.
    if (ImGui::Button(kResume, {size.x - 16, 44})) choice.resume = true;
    if (ImGui::Button(kQuit, {size.x - 16, 44})) choice.quit = true;
    ImGui::End();
    return choice;
}

}  // namespace desktop
