// Remembers which collider pairs touched last step and turns this step's touches into enter, stay and
// exit events. Work is linear in the pairs: one table probe per touch, one pass over the pairs.
// Internal to engine/physics.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Vec3.hpp"

namespace engine {
class Collider;
class Rigidbody;
class Scene;
}  // namespace engine

namespace engine::detail {

// One collider pair found touching or overlapping in a step.
struct Touch {
    Collider* a = nullptr;
    Collider* b = nullptr;
    Rigidbody* bodyA = nullptr;  // the body each collider belongs to, null for statics
    Rigidbody* bodyB = nullptr;
    bool trigger = false;
    // Contacts only: the first contact point, the normal pointing from b towards a, and the bodies'
    // velocities before the step.
    Vec3 point;
    Vec3 normal;
    Vec3 velocityA;
    Vec3 velocityB;
};

struct PairEvent {
    enum class Phase : std::uint8_t { Enter, Stay, Exit };
    Phase phase = Phase::Enter;
    Touch touch;  // a has the lower collider id
    std::uint32_t generationA = 0;
    std::uint32_t generationB = 0;
    std::uint64_t order = 0;  // the pair's key: lower collider id first, then the higher, then trigger
};

class PairTracker {
public:
    void beginStep();
    // Records a touch; a pair touched twice in one step counts once (the first touch's contact wins).
    void touch(Touch t);
    // Exits for pairs not touched this step, then every event of the step ordered by collider ids.
    // Pairs whose collider left the world since they were seen vanish without an exit.
    std::vector<PairEvent>& finishStep();
    // Forgets pairs with a collider of the scene, and pairs already doomed to vanish.
    void dropScene(const Scene& scene);

    std::size_t size() const { return states_.size(); }

private:
    struct State {
        std::uint64_t key = 0;  // lower id, higher id, trigger bit; never 0 (ids start at 1)
        Touch last;
        std::uint32_t generationA = 0;
        std::uint32_t generationB = 0;
        std::uint64_t step = 0;
    };
    // Open addressing over the dense state list: a touch costs one probe into a flat array, not a
    // walk through scattered hash nodes.
    struct Slot {
        std::uint64_t key = 0;  // 0: empty
        std::uint32_t state = 0;
    };

    static bool stale(const State& s);
    std::size_t home(std::uint64_t key) const;
    std::size_t find(std::uint64_t key) const;  // slot of the key, or the empty slot where it would go
    void insert(std::uint64_t key, std::uint32_t state);
    void erase(std::uint64_t key);
    void removeState(std::size_t index);
    void radixSort();

    std::vector<State> states_;
    std::vector<Slot> slots_ = std::vector<Slot>(64);
    std::vector<PairEvent> events_;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> order_;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> scratch_;
    std::vector<PairEvent> sorted_;
    std::uint64_t step_ = 0;
};

}  // namespace engine::detail
