// Marks its object at the edge of the screen while the object is off-screen and the indicator is
// enabled (tutorial targets, drop zones, the fleeing limousine). The desktop draws the mark from edgeMark.
#pragma once

#include <optional>

#include "engine/core/Color.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/core/Vec3.hpp"

namespace engine {

class Camera;
struct Screen;

class OffscreenIndicator : public Component {
public:
    struct EdgeMark {
        Vec2 position;  // pixels from the bottom-left corner, `margin` inside the screen's edge
        float angle;    // degrees the mark points, counter-clockwise from +x (0 = right, 90 = up)
    };

    // Designer values.
    Color color{1.0f, 0.85f, 0.1f, 1.0f};
    float margin = 48.0f;  // pixels between the mark and the screen edge

    // Where to mark a target at `world`; empty when it is on screen (in front of the camera and within
    // the screen). A target behind the camera is marked on the side it lies, towards the bottom when it
    // is straight behind.
    static std::optional<EdgeMark> edgeMark(const Camera& camera, const Screen& screen, const Vec3& world, float margin);
    // This indicator's mark for its object; empty while disabled, inactive or on screen.
    std::optional<EdgeMark> mark(const Camera& camera, const Screen& screen) const;

    static void describe(TypeBuilder<OffscreenIndicator>& t) {
        t.field("color", &OffscreenIndicator::color).field("margin", &OffscreenIndicator::margin);
    }
};

}  // namespace engine
