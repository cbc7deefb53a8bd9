/*
 * Disconnects by clearing the shared flag; move assignment does this to its old callback before
 * taking over another.
 */
#include "engine/services/Subscription.hpp"

namespace engine {

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        reset();
        link_ = std::move(other.link_);
    }
    return *this;
}

void Subscription::reset() {
    if (link_) link_->connected = false;
    link_.reset();
}

}  // namespace engine
