// The one way a component keeps another scene object or component across frames (designer references,
// the target it follows, the detainee it carries): reads like the pointer it was set from (`->`, a bool
// test, passing it on as T*) and reads as unset once the target is destroyed, even after the target's
// scene has been unloaded. T may be a scene object, a component, or a role interface that a component
// implements (game/common); the target's liveness is checked by generation (Handle), never through
// the target itself.
#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace engine {

class SceneObject;
HandleId handleIdOf(const SceneObject& object);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): cleared like a pointer
    Ref(T* target) : target_(target) {  // NOLINT(google-explicit-constructor): assigned like a pointer
        if (target) id_ = idOf(*target);
    }

    T* get() const { return target_ && Handle::alive(id_) ? target_ : nullptr; }
    operator T*() const { return get(); }  // NOLINT(google-explicit-constructor)
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() { *this = Ref(); }

private:
    static HandleId idOf(const T& target) {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, SceneObject>) {
            return handleIdOf(target);
        } else if constexpr (std::is_base_of_v<Component, T>) {
            return target.handleId();
        } else {
            static_assert(std::is_polymorphic_v<T>, "a role interface needs a virtual function");
            // A role interface: the component that implements it carries the handle.
            const auto* component = dynamic_cast<const Component*>(&target);
            return component ? component->handleId() : HandleId{};
        }
    }

    T* target_ = nullptr;
    HandleId id_;
};

}  // namespace engine
