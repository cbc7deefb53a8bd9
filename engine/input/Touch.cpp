/*
 * Names touch phases in lowercase for text output; a value outside the enum gives "?".
 */
#include "engine/input/Touch.hpp"

namespace engine {

const char* toString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
    }
    return "?";
}

}  // namespace engine
