/*
 * Runs one click from a single check of the button's state through to the last callback. Each call
 * has its own try block, so an exception is logged and the next call still runs.
 */
#include "engine/ui/Button.hpp"

#include <exception>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Copies: a call may change the lists (a panel rebinding its close button).
    std::vector<OpBinding> bindings = onClick;
    std::vector<std::function<void()>> callbacks = onClickCallbacks;
    for (const OpBinding& b : bindings) {
        if (!b.target || !b.op) {
            log::error(where() + ": on-click binding '" + b.text + "' is not resolved; skipped");
            continue;
        }
        try {
            b.call();
        } catch (...) {
            log::error(where() + ": on-click binding '" + b.text + "' failed");
        }
    }
    for (std::size_t i = 0; i < callbacks.size(); ++i) {
        // An empty callback is skipped silently, unlike an unresolved binding, which is logged.
        if (!callbacks[i]) continue;
        try {
            callbacks[i]();
        } catch (const std::exception& e) {
            // Callbacks have no text to name them, so the log gives their position in the copied
            // list, counting from 0.
            log::error(where() + ": on-click callback " + std::to_string(i) + " failed: " + e.what());
        } catch (...) {
            log::error(where() + ": on-click callback " + std::to_string(i) + " failed");
        }
    }
    // True means the click was accepted, even when both lists were empty or every call failed.
    return true;
}

void Button::describe(TypeBuilder<Button>& t) {
    t.field("onClick", &Button::onClick)
        .field("interactable", &Button::interactable)
        .field("raycastTarget", &Button::raycastTarget);
}

}  // namespace engine
