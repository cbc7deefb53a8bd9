// Showing and hiding scene objects a component may not have been given: an unset reference (or a
// child that is not there) is left alone, as a missing decoration should not stop play.
#pragma once

#include <cstddef>

#include "engine/core/SceneObject.hpp"

namespace game {

inline void show(engine::SceneObject* object, bool on) {
    if (object) object->setActive(on);
}

inline void showChild(engine::SceneObject* parent, std::size_t index, bool on) {
    if (parent) show(parent->child(index), on);
}

}  // namespace game
