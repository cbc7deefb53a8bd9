// A move-only handle to one callback registered with an Event; destroying or resetting it removes the
// callback, so a component that goes away can never be called back.
#pragma once

#include <memory>

namespace engine {

class Subscription {
public:
    // The flag a handle shares with its slot in the event. Shared, so that either side may go first.
    struct Link {
        bool connected = true;
    };

    Subscription() = default;
    explicit Subscription(std::shared_ptr<Link> link) : link_(std::move(link)) {}
    ~Subscription() { reset(); }

    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept;

    // Removes the callback: it is not called again, not even for a delivery already queued. Safe from
    // inside the callback itself and after the event is gone. Main thread only.
    void reset();
    bool connected() const { return link_ && link_->connected; }

private:
    std::shared_ptr<Link> link_;
};

}  // namespace engine
