// Liveness by generation: every scene object and component takes a slot in one table when it is made
// and gives it back when it is destroyed (or freed), which moves the slot's generation on. A Ref that
// remembers the old generation then reads as unset without touching its target, so it stays safe to
// test after the target's scene has been unloaded and its memory released. Main thread only, as are
// scenes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

struct HandleId {
    std::uint32_t slot = 0;  // slot 0 is never given out: a default id is never alive
    std::uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

class Handle {
public:
    Handle();
    ~Handle() { release(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HandleId id() const { return id_; }
    // Gives the slot back now (an object marked destroyed); later calls do nothing.
    void release();

    static bool alive(HandleId id);
    // Slots in use, for tests and leak checks.
    static std::size_t live();

private:
    HandleId id_;
    bool held_ = true;
};

}  // namespace engine
