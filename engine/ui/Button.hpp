// A screen button: a touch that begins and ends on it clicks it, and a click calls the scene's bound
// operations ("path#Type.op", checked when the scene loads) and then the callbacks code added.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/OpBinding.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/ui/UiElement.hpp"

namespace engine {

class Button : public UiElement {
public:
    Button() : UiElement("Button", true) {}

    std::vector<OpBinding> onClick;  // called in order, each once per click
    bool interactable = true;        // false: the button still catches touches but does not click

    // Added by code, called after the bindings.
    std::vector<std::function<void()>> onClickCallbacks;

    // One click: every binding, then every callback, even if one of them hides or disables the button.
    // Does nothing and returns false when the button is not interactable or not active and enabled.
    // A failing call is logged naming the button; the rest still run.
    bool click();

    static void describe(TypeBuilder<Button>& t);
};

}  // namespace engine
