/*
 * Checks how events, subscription handles and lifetime tokens decide whether a callback still
 * runs. Emitting only queues a delivery, and the recipients are settled when the queue is drained,
 * so handles dropped in between matter. The tests change subscriptions before, during and after
 * deliveries, and the last one covers callbacks bound to an owner instead of an event.
 */
#include "engine/services/Event.hpp"
#include "engine/services/LifetimeToken.hpp"
#include "engine/services/Subscription.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// The queue is declared before the event because the event is constructed from it.
struct EventFixture : ::testing::Test {
    MainThreadQueue queue;
    Event<std::string, int> event{queue};
    std::vector<std::string> calls;

    // The caller must keep the returned handle, since destroying it removes the callback. Emitting
    // "x" and 1 to the subscriber "a" records "a:x1".
    Subscription record(const std::string& who) {
        return event.subscribe([this, who](const std::string& text, int n) {
            calls.push_back(who + ":" + text + std::to_string(n));
        });
    }
};

TEST_F(EventFixture, EmitOnlyQueuesAndTheDrainDeliversInSubscriptionOrder) {
    Subscription a = record("a");
    Subscription b = record("b");
    event.emit("x", 1);
    event.emit("y", 2);
    EXPECT_TRUE(calls.empty());

    queue.drain();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:x1", "b:x1", "a:y2", "b:y2"}));
}

// Both removed subscribers were connected when an event was emitted, yet neither is called: one
// was reset and the other left its scope before the drain.
TEST_F(EventFixture, ARemovedSubscriptionMissesDeliveriesAlreadyQueued) {
    Subscription a = record("a");
    Subscription b = record("b");
    event.emit("x", 1);
    b.reset();
    {
        Subscription scoped = record("scoped");
        event.emit("y", 2);
    }
    queue.drain();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:x1", "a:y2"}));
    EXPECT_FALSE(b.connected());
    EXPECT_EQ(event.subscriberCount(), 1u);
}

TEST_F(EventFixture, CallbacksMayUnsubscribeThemselvesAndOthersDuringADelivery) {
    Subscription first, second, third;
    // The callback still uses its captures after resetting its own handle, so the event must keep
    // a running callback alive until it returns. The first delivery then skips the second
    // subscriber and reaches the third; the second delivery finds only the third.
    first = event.subscribe([&](const std::string&, int) {
        calls.push_back("first");
        first.reset();   // its own handle, while it runs
        second.reset();  // a later callback of the same delivery
    });
    second = record("second");
    third = record("third");

    event.emit("x", 1);
    event.emit("y", 2);
    queue.drain();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third:x1", "third:y2"}));
}

TEST_F(EventFixture, ASubscriptionMadeDuringADeliveryGetsOnlyLaterOnes) {
    Subscription late;
    Subscription first = event.subscribe([&](const std::string&, int n) {
        // The condition limits the subscription to the first event; without it, the second event
        // would replace the late subscriber before it was called.
        if (n == 1) late = record("late");
    });
    event.emit("x", 1);
    queue.drain();
    EXPECT_TRUE(calls.empty());

    event.emit("y", 2);
    queue.drain();
    EXPECT_EQ(calls, (std::vector<std::string>{"late:y2"}));
}

TEST_F(EventFixture, MovingAHandleKeepsTheCallbackAndAssigningOverOneRemovesIt) {
    Subscription a = record("a");
    Subscription moved = std::move(a);
    EXPECT_TRUE(moved.connected());

    Subscription b = record("b");
    b = std::move(moved);  // b's own callback goes; a's callback now lives in b
    event.emit("x", 1);
    queue.drain();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:x1"}));
}

TEST(Event, HandlesAndQueuedDeliveriesOutliveTheEventSafely) {
    MainThreadQueue queue;
    int calls = 0;
    Subscription handle;
    {
        Event<int> event(queue);
        handle = event.subscribe([&](int) { ++calls; });
        event.emit(1);
    }
    EXPECT_EQ(queue.drain(), 1u);  // the delivery ran and found nobody
    EXPECT_EQ(calls, 0);
    // Resetting a handle whose event is already destroyed must do nothing harmful.
    handle.reset();
}

// The first call adds 1. After the renewal the same callback is stale, so its 10 is dropped and
// the total stays 1, not 11. A watch taken after the renewal follows the new lifetime and expires
// with the owner, while the copy's watch stays valid.
TEST(LifetimeToken, ABoundCallbackStopsWhenItsOwnerGoesOrRenews) {
    int calls = 0;
    auto owner = std::make_unique<LifetimeToken>();
    std::function<void(int)> bound = owner->bind([&](int n) { calls += n; });
    LifetimeToken::Watch watch = owner->watch();

    bound(1);
    owner->renew();  // e.g. the component was disabled: earlier callbacks are stale
    bound(10);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(watch.expired());

    LifetimeToken::Watch current = owner->watch();
    LifetimeToken copy = *owner;  // a copy is a different owner
    owner.reset();
    EXPECT_TRUE(current.expired());
    EXPECT_FALSE(copy.watch().expired());
    EXPECT_TRUE(LifetimeToken::Watch().expired());
}

}  // namespace
}  // namespace engine
