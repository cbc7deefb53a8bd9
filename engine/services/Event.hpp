// A service callback list whose deliveries go through the main-thread queue: emitting never calls a
// subscriber at once, so a callback never runs inside the call that caused it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/MainThreadQueue.hpp"
#include "engine/services/Subscription.hpp"

namespace engine {

template <class... Args>
class Event {
public:
    using Callback = std::function<void(const Args&...)>;

    explicit Event(MainThreadQueue& queue) : queue_(queue) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a callback; it stays until the returned handle is reset or destroyed. Main thread only.
    [[nodiscard]] Subscription subscribe(Callback callback) {
        prune(*slots_);
        auto slot = std::make_shared<Slot>();
        slot->link = std::make_shared<Subscription::Link>();
        slot->callback = std::move(callback);
        slots_->list.push_back(slot);
        return Subscription(slot->link);
    }

    // Queues one delivery. When the queue is drained, the event goes to the callbacks subscribed at that
    // moment, in subscription order, skipping any removed in the meantime (also by an earlier callback of
    // the same delivery). A delivery still queued when the event is destroyed is dropped.
    void emit(Args... args) {
        queue_.post([weak = std::weak_ptr<Slots>(slots_), payload = std::make_tuple(std::move(args)...)] {
            if (auto slots = weak.lock()) deliver(*slots, payload);
        });
    }

    std::size_t subscriberCount() const {
        return static_cast<std::size_t>(std::count_if(slots_->list.begin(), slots_->list.end(),
                                                      [](const auto& slot) { return slot->link->connected; }));
    }

private:
    struct Slot {
        std::shared_ptr<Subscription::Link> link;
        Callback callback;
    };
    struct Slots {
        std::vector<std::shared_ptr<Slot>> list;
    };

    static void deliver(Slots& slots, const std::tuple<Args...>& payload) {
        // A snapshot: callbacks may subscribe or unsubscribe while we walk it, and a slot being run must
        // stay alive even if its handle resets itself.
        const auto snapshot = slots.list;
        for (const auto& slot : snapshot) {
            if (!slot->link->connected) continue;
            std::apply(slot->callback, payload);
        }
        prune(slots);
    }

    static void prune(Slots& slots) {
        std::erase_if(slots.list, [](const auto& slot) { return !slot->link->connected; });
    }

    MainThreadQueue& queue_;
    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace engine
