// A scene-bound call of a component operation, written "path#Type.op" (button clicks and the like);
// resolved and checked when the scene loads, so a typo fails the load instead of doing nothing.
#pragma once

#include <string>

namespace engine {

class Component;
struct OpInfo;

struct OpBinding {
    Component* target = nullptr;
    const OpInfo* op = nullptr;
    std::string text;  // as written in the scene, for messages

    // Calls the operation unless its component has been destroyed meanwhile.
    void call() const;
    explicit operator bool() const { return target && op; }
};

}  // namespace engine
