// A stored reference to a scene object or component that reads as unset once its target is destroyed.
#pragma once

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : target_(target) {}  // NOLINT(google-explicit-constructor): assigned like a pointer

    T* get() const { return target_ && !target_->destroyed() ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { target_ = nullptr; }

private:
    T* target_ = nullptr;
};

}  // namespace engine
