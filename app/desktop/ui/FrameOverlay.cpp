/*
 * Keeps a sliding window of recent frame durations and prints figures from it in a small ImGui
 * window that takes no input. Durations enter through add, which also trims the window; the
 * average, worst and rate are then worked out from the same deque and running sum when draw asks
 * for them.
 */
#include "app/desktop/ui/FrameOverlay.hpp"

#include <algorithm>

#include <imgui.h>

namespace desktop {

void FrameTimes::add(double seconds) {
    frames_.push_back(seconds);
    total_ += seconds;
    // The newest frame stays even if it alone lasts over a second: after a 1.5 s stall the deque
    // holds that one frame and fps() returns about 0.67.
    while (total_ > 1.0 && frames_.size() > 1) {
        total_ -= frames_.front();
        frames_.pop_front();
    }
}

double FrameTimes::averageMs() const { return frames_.empty() ? 0.0 : 1000.0 * total_ / static_cast<double>(frames_.size()); }

double FrameTimes::worstMs() const {
    return frames_.empty() ? 0.0 : 1000.0 * *std::max_element(frames_.begin(), frames_.end());
}

// With no time recorded yet the rate is 0 rather than a division by zero.
double FrameTimes::fps() const { return total_ > 0 ? static_cast<double>(frames_.size()) / total_ : 0.0; }

void FrameOverlay::draw(const FrameTimes& times, const RenderStats& render, const UiStats& ui, double renderMs,
                        const std::string& glRenderer) {
    if (!shown) return;
    ImGui::SetNextWindowPos({8, 8});
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::Begin("##frame-overlay", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav);
    ImGui::Text("%.0f fps  frame %.1f ms (worst %.1f)", times.fps(), times.averageMs(), times.worstMs());
    ImGui::Text("draw submit %.2f ms  draw calls %d", renderMs, render.drawCalls);
    ImGui::Text("shapes %d  triangles %d  shadows %d  see-through %d", render.shapes, render.triangles, render.shadowCasters,
                render.transparent);
    ImGui::Text("effect triangles %d  UI items %d", render.effectTriangles, ui.total());
    ImGui::TextDisabled("%s", glRenderer.c_str());
    ImGui::End();
}

}  // namespace desktop
