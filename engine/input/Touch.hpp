// One finger on the screen during one frame, as the game reads it.
#pragma once

#include "engine/core/Vec2.hpp"

namespace engine {

// Began on the first frame of a touch, Ended on its release frame; the frame after, it is gone.
enum class TouchPhase { Began, Moved, Stationary, Ended };

const char* toString(TouchPhase phase);

struct Touch {
    int fingerId = -1;
    Vec2 position;       // screen pixels, origin bottom-left, y up
    Vec2 deltaPosition;  // since the previous frame; zero on the Began frame
    TouchPhase phase = TouchPhase::Ended;
};

}  // namespace engine
