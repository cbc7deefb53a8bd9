// A scene-bound call of a component operation, written "path#Type.op" (button clicks and the like);
// resolved and checked when the scene loads, so a typo fails the load instead of doing nothing.
#pragma once

#include <string>

#include "engine/core/Ref.hpp"

namespace engine {

struct OpInfo;

struct OpBinding {
    Ref<Component> target;
    const OpInfo* op = nullptr;
    std::string text;  // as written in the scene, for messages

    // Calls the operation unless its component has been destroyed meanwhile (or its scene unloaded).
    void call() const;
    explicit operator bool() const { return target && op; }
};

}  // namespace engine
