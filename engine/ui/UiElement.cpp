/*
 * Supplies the message prefix and the load-time placement check that the UI components share. An
 * object carrying its own Canvas needs no UiRect, because UiRect::placementOf then takes the
 * canvas's placement.
 */
#include "engine/ui/UiElement.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiRect.hpp"

namespace engine {

std::string UiElement::where() const { return std::string(kind_) + " on " + object().path(); }

void UiElement::awake() {
    if (!object().getComponentInParent<Canvas>())
        log::warning(where() + " is not under a Canvas: it is not shown and catches no touches");
    else if (!object().hasComponent<UiRect>() && !object().hasComponent<Canvas>())
        log::warning(where() + " has no UiRect: it cannot be placed and catches no touches");
}

}  // namespace engine
