// The frame-time overlay (F3): frames per second, the average and worst frame of the last second, and
// what the renderer drew. It is how the renderer's budget is read in a run on the machine at hand.
#pragma once

#include <deque>
#include <string>

#include "app/desktop/draw/SceneRenderer.hpp"
#include "app/desktop/ui/UiDrawer.hpp"

namespace desktop {

class FrameTimes {
public:
    // A frame took `seconds` of wall time; the last second of frames is kept.
    void add(double seconds);
    double averageMs() const;
    double worstMs() const;
    double fps() const;

private:
    std::deque<double> frames_;
    double total_ = 0.0;
};

class FrameOverlay {
public:
    bool shown = false;

    void draw(const FrameTimes& times, const RenderStats& render, const UiStats& ui, double renderMs,
              const std::string& glRenderer);
};

}  // namespace desktop
