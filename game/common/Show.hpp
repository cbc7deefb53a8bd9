// Showing and hiding scene objects a component may not have been given: an unset reference (or a
// child that is not there) is left alone, as a missing decoration should not stop play.
#pragma once

#include <cstddef>

#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"

namespace game {

inline void show(engine::SceneObject* object, bool on) {
    if (object) object->setActive(on);
}

inline void showChild(engine::SceneObject* parent, std::size_t index, bool on) {
    if (parent) show(parent->child(index), on);
}

// A bar's container is its fill's parent (the fill being the bar's image).
inline void showContainer(const engine::Component* fill, bool on) {
    if (fill) show(fill->object().parent(), on);
}

}  // namespace game
