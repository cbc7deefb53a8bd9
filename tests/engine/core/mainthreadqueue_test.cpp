/*
 * Posts callables to a queue and drains it, checking what runs, in which order, and what the
 * returned count covers. A drain takes the items posted before it began and leaves those added
 * meanwhile for the next one, so work that posts more work cannot hold it up. Posting may happen
 * on several threads at once while one thread drains.
 */
#include "engine/core/MainThreadQueue.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

TEST(MainThreadQueue, DrainRunsEarlierPostsInOrderAndDefersPostsMadeWhileDraining) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.post([&] {
        ran.push_back("a");
        queue.post([&] { ran.push_back("c"); });  // e.g. a callback that requests the next thing
    });
    queue.post([&] { ran.push_back("b"); });

    EXPECT_EQ(queue.drain(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(queue.empty());

    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.drain(), 0u);
}

TEST(MainThreadQueue, DrainCalledFromInsideADrainRunsNothing) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    // Starts at a value the nested drain would not return, so the 0 checked later must have come
    // from that call.
    std::size_t nested = 99;
    queue.post([&] {
        queue.post([&] { ran.push_back("later"); });
        nested = queue.drain();
        ran.push_back("outer");
    });
    queue.drain();
    EXPECT_EQ(nested, 0u);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer"}));
    queue.drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "later"}));
}

// Loops until 8 * 2000 = 16000 items have run, so a lost post would show as a test that does not
// end.
TEST(MainThreadQueue, PostsFromSeveralThreadsAllArriveAndKeepEachThreadsOrder) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 2000;
    MainThreadQueue queue;
    std::vector<std::vector<int>> seen(kThreads);  // only the draining thread writes here
    // Holds the posters back until all have been created, so that their posts overlap.
    std::atomic<bool> go{false};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            // `t` and `i` are copied because the item may run after the loop has moved on; `seen`
            // outlives the queue's work and can be taken by reference.
            for (int i = 0; i < kPerThread; ++i) queue.post([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    go = true;
    // Drain while the posters are still busy, as the engine does between frames.
    std::size_t total = 0;
    while (total < static_cast<std::size_t>(kThreads * kPerThread)) total += queue.drain();
    // Destroying a thread that is still joinable ends the program, so the joins come before the
    // assertions that could leave the function.
    for (auto& poster : posters) poster.join();

    EXPECT_EQ(total, static_cast<std::size_t>(kThreads * kPerThread));
    EXPECT_TRUE(queue.empty());
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread)) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST(MainThreadQueue, AThrowingItemIsLoggedAndTheRestStillRun) {
    LogCapture logs;
    MainThreadQueue queue;
    bool after = false;
    queue.post([] { throw std::runtime_error("boom"); });
    queue.post([&] { after = true; });

    // The item that threw counts as run, and the drain carries on to the one behind it.
    EXPECT_EQ(queue.drain(), 2u);
    EXPECT_TRUE(after);
    ASSERT_EQ(logs.count("boom"), 1);
    EXPECT_EQ(logs.records().back().level, LogLevel::Error);
}

}  // namespace
}  // namespace engine
