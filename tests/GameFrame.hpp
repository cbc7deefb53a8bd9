// The frame the player runs: the game's modules in their slots, as engine/core/Engine.hpp documents
// them. The game setup (shared by the desktop and the runner) and every fixture are checked against it.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "engine/core/Engine.hpp"

namespace testing_frame {

using engine::FrameSlot;

// The simulated ad network's clock, then input and the UI that reads it; physics before the particle
// hits that are cast after its step; navigation agents before the animation controllers; the store
// commits last.
inline const std::vector<FrameSlot> kGameFrame{FrameSlot::Services,  FrameSlot::Input,      FrameSlot::Ui,
                                               FrameSlot::Physics,   FrameSlot::Render,     FrameSlot::Particles,
                                               FrameSlot::Navigation, FrameSlot::Animation, FrameSlot::Store};

// The game's frame without the modules a fixture does without (the ad clock, when it scripts its ads
// instead; the store, when nothing is saved), the others in the same order.
inline std::vector<FrameSlot> gameFrameWithout(std::initializer_list<FrameSlot> absent) {
    std::vector<FrameSlot> out;
    for (FrameSlot s : kGameFrame)
        if (std::find(absent.begin(), absent.end(), s) == absent.end()) out.push_back(s);
    return out;
}

}  // namespace testing_frame
