// A queue of work that any thread may post and the main thread runs between frames.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    // Thread-safe. Empty functions are ignored.
    void post(std::function<void()> work);

    // Main thread only. Runs, in posting order, everything posted before the call and returns how many
    // ran. Work posted while draining waits for the next drain, so a callback that re-posts itself runs
    // once per frame instead of spinning. An exception thrown by one item is logged and the rest still
    // run: no exception escapes the frame. A drain called from inside a drain does nothing.
    std::size_t drain();

    // Thread-safe.
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    bool draining_ = false;  // main thread only
};

}  // namespace engine
