// The base of the UI components a touch can land on (images, texts, buttons, sliders): whether the
// element catches touches, and the checks every such element needs about its placement.
#pragma once

#include <string>

#include "engine/core/Component.hpp"

namespace engine {

class UiElement : public Component {
public:
    // Catches touches: a touch on it is "over the UI" (the joystick ignores it) and does not reach what
    // lies below it.
    bool raycastTarget;

    // A raycast target that is enabled on an active object.
    bool catchesPointer() const { return raycastTarget && isActiveAndEnabled(); }

    // Warns, naming the object, when it cannot be placed: no UiRect, or no Canvas above it.
    void awake() override;

protected:
    UiElement(const char* kind, bool raycastByDefault) : raycastTarget(raycastByDefault), kind_(kind) {}
    // "Image on /HUD/Health", for messages.
    std::string where() const;

private:
    const char* kind_;
};

}  // namespace engine
