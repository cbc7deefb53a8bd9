// The size of the game's screen in pixels, provided as a service and set by the front end (the window,
// or the headless runner's phone size). Screen positions have their origin at the bottom-left corner
// with y going up, as touches do; UI scaling and the camera's projection are measured against it.
#pragma once

namespace engine {

struct Screen {
    int width = 540;   // pixels
    int height = 960;  // pixels, portrait as on a phone

    float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

}  // namespace engine
