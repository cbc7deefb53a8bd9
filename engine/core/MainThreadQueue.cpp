/*
 * Hands work from any thread to the main thread: post appends under the mutex, and drain takes the
 * whole list and runs it in order.
 */
#include "engine/core/MainThreadQueue.hpp"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.hpp"

namespace engine {

void MainThreadQueue::post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

std::size_t MainThreadQueue::drain() {
    if (draining_) return 0;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping under the lock and running outside it lets a callback post again without
        // deadlock; its new work lands in the emptied pending_.
        batch.swap(pending_);
    }
    draining_ = true;
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            log::error(std::string("main-thread queue: a queued callback threw: ") + e.what());
        } catch (...) {
            log::error("main-thread queue: a queued callback threw a non-standard exception");
        }
    }
    draining_ = false;
    return batch.size();
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace engine
