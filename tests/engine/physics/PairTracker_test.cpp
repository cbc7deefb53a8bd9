#include "engine/physics/bullet/PairTracker.hpp"

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "PhysicsFixture.hpp"

namespace engine::testing {
namespace {

using detail::PairEvent;
using detail::PairTracker;
using detail::Touch;
using Tracking = PhysicsTest;

// The tracker against a plain model: random pairs among 40 colliders come and go for 300 steps, with
// enough churn to grow the table and to wrap, shift and refill its probe runs.
TEST_F(Tracking, PairTrackerAgreesWithAModelUnderChurn) {
    std::vector<Collider*> colliders;
    for (int i = 0; i < 40; ++i)
        colliders.push_back(ball("C", {100.0f * static_cast<float>(i), 0, 0}).getComponent<SphereCollider>());
    PairTracker tracker;
    std::mt19937 random(5);
    std::set<std::pair<int, int>> before;
    for (int step = 0; step < 300; ++step) {
        std::set<std::pair<int, int>> now;
        int count = static_cast<int>(random() % 200);
        for (int k = 0; k < count; ++k) {
            int a = static_cast<int>(random() % 40), b = static_cast<int>(random() % 40);
            if (a != b) now.insert({std::min(a, b), std::max(a, b)});
        }
        tracker.beginStep();
        for (auto [a, b] : now) {
            Touch t;
            // Either order: the tracker puts the lower id first.
            t.a = colliders[static_cast<std::size_t>(step % 2 ? a : b)];
            t.b = colliders[static_cast<std::size_t>(step % 2 ? b : a)];
            t.trigger = true;
            tracker.touch(t);
            tracker.touch(t);  // a second touch in one step counts once
        }
        std::map<std::pair<int, int>, PairEvent::Phase> expected, seen;
        for (auto p : now) expected[p] = before.count(p) ? PairEvent::Phase::Stay : PairEvent::Phase::Enter;
        for (auto p : before)
            if (!now.count(p)) expected[p] = PairEvent::Phase::Exit;
        auto index = [&](const Collider* c) {
            return static_cast<int>(std::find(colliders.begin(), colliders.end(), c) - colliders.begin());
        };
        std::uint64_t last = 0;
        for (const PairEvent& e : tracker.finishStep()) {
            EXPECT_LT(last, e.order) << "events come sorted, each pair once";
            last = e.order;
            seen[{index(e.touch.a), index(e.touch.b)}] = e.phase;
        }
        ASSERT_EQ(seen, expected) << "step " << step;
        ASSERT_EQ(tracker.size(), now.size());
        before = now;
    }
}

}  // namespace
}  // namespace engine::testing
