/*
 * Tests a seeded generator in two ways. Replay tests run two generators from one seed and expect
 * equal results, which also shows whether a call used up a draw: if it did, the next values differ
 * from those of an untouched twin. Statistical tests tally thousands of draws and compare them
 * with an even spread; their seeds are constants, so a given build of the generator gives the same
 * tallies on each run.
 */
#include "engine/core/Random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

// Takes the generator by reference and moves it on by count calls, so a second call continues the
// sequence instead of repeating it.
std::vector<int> draws(Random& random, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(random.rangeInt(0, 1000));
    return out;
}

TEST(RandomTest, ASeedReplaysTheSameDraws) {
    Random a(1234);
    Random b(1234);
    EXPECT_EQ(draws(a, 50), draws(b, 50));
    Random other(1235);
    // a and b have already moved 50 draws on, so a generator at its start is needed for a
    // difference to come from the seed alone.
    Random fresh(1234);
    EXPECT_NE(draws(other, 50), draws(fresh, 50));
    a.reseed(1234);
    fresh.reseed(1234);
    EXPECT_EQ(draws(a, 50), draws(fresh, 50));
    EXPECT_EQ(a.seed(), 1234u);
}

TEST(RandomTest, DrawsAreFixedForASeedOnEveryBuild) {
    // Saved traces and bug reports replay from a seed, so these numbers must never change.
    Random random(42);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(random.rangeInt(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{75, 63, 75, 13, 90, 9}));
    // This value follows the six integers in the same stream, so adding, removing or reordering
    // draws above changes it.
    EXPECT_FLOAT_EQ(random.rangeFloat(-1.5f, 1.5f), 0.223711073f);
}

struct IntRangeCase {
    int lo, hi;
};

TEST(RandomTest, IntRangesExcludeTheUpperBoundAndHitEveryValueEvenly) {
    const IntRangeCase cases[] = {{0, 2}, {0, 4}, {350, 550}, {-3, 3}, {7, 8}};
    Random random(7);
    for (const auto& c : cases) {
        std::map<int, int> seen;
        const int perValue = 2000;
        // Scaling by the width keeps 2000 expected hits per value: 350 to 550 takes 400000 draws,
        // and each count must fall between 1700 and 2300.
        const int total = perValue * (c.hi - c.lo);
        for (int i = 0; i < total; ++i) ++seen[random.rangeInt(c.lo, c.hi)];
        ASSERT_EQ(seen.begin()->first, c.lo) << c.lo << ".." << c.hi;
        ASSERT_EQ(seen.rbegin()->first, c.hi - 1) << c.lo << ".." << c.hi;
        ASSERT_EQ(static_cast<int>(seen.size()), c.hi - c.lo) << c.lo << ".." << c.hi;
        for (const auto& [value, count] : seen) {
            EXPECT_NEAR(count, perValue, perValue * 0.15) << value << " in " << c.lo << ".." << c.hi;
        }
    }
}

TEST(RandomTest, TheWholeIntRangeDoesNotOverflow) {
    Random random(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // The width here is 2^32 - 1, which does not fit in a signed int.
        int v = random.rangeInt(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, EmptyIntRangeWarnsAndReturnsLo) {
    LogCapture capture;
    Random random(5);
    Random untouched(5);
    EXPECT_EQ(random.rangeInt(3, 3), 3);
    // Reversed bounds count as empty too and return the first argument; they are not swapped,
    // unlike in rangeFloat.
    EXPECT_EQ(random.rangeInt(4, 1), 4);
    EXPECT_TRUE(capture.contains("Random::rangeInt: empty range [3, 3), returning 3"));
    EXPECT_EQ(capture.count("Random::rangeInt: empty range"), 2);
    // Nothing was drawn, so the sequence is where it was.
    EXPECT_EQ(draws(random, 5), draws(untouched, 5));
}

TEST(RandomTest, FloatRangesStayInsideBothBoundsAndSpanThem) {
    Random random(11);
    const float ranges[][2] = {{-0.1f, 0.1f}, {-1.5f, 1.5f}, {1.5f, -1.5f}, {0.0f, 1.0f}};
    for (const auto& r : ranges) {
        float lo = std::min(r[0], r[1]), hi = std::max(r[0], r[1]);
        // Each starts at the opposite end, so the draws have to pull it across the range.
        float least = hi, most = lo;
        double sum = 0;
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            float v = random.rangeFloat(r[0], r[1]);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            least = std::min(least, v);
            most = std::max(most, v);
            sum += v;
        }
        EXPECT_LT(least, lo + (hi - lo) * 0.01f);
        EXPECT_GT(most, hi - (hi - lo) * 0.01f);
        EXPECT_NEAR(sum / n, (lo + hi) / 2.0, (hi - lo) * 0.02);
    }
    EXPECT_EQ(random.rangeFloat(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, NonFiniteFloatBoundsWarn) {
    LogCapture capture;
    Random random(1);
    EXPECT_EQ(random.rangeFloat(1.0f, INFINITY), 1.0f);
    EXPECT_EQ(random.rangeFloat(NAN, 1.0f), 0.0f);
    EXPECT_EQ(capture.count("are not both finite"), 2);
}

TEST(RandomTest, InsideUnitCircleCoversTheDiscEvenly) {
    Random random(9);
    const int n = 40000;
    int inner = 0;
    std::array<int, 4> quadrants{};
    for (int i = 0; i < n; ++i) {
        Vec2 p = random.insideUnitCircle();
        ASSERT_LE(p.sqrLength(), 1.0f);
        if (p.length() < 0.5f) ++inner;
        // x sets bit 0 and y sets bit 1, so (-0.3, 0.4) is counted in slot 2.
        ++quadrants[(p.x >= 0 ? 1 : 0) + (p.y >= 0 ? 2 : 0)];
    }
    // Even over the area: the inner half-radius disc holds a quarter of the points, not half.
    EXPECT_NEAR(inner, n / 4, n * 0.02);
    for (int count : quadrants) EXPECT_NEAR(count, n / 4, n * 0.02);
}

TEST(RandomTest, ShuffleDrawsOneIndexPerPositionFromThereToTheEnd) {
    std::vector<int> items(10);
    std::iota(items.begin(), items.end(), 0);
    Random random(21);
    random.shuffle(items);

    // The same draws, made by hand as the game's design describes the shuffle.
    std::vector<int> expected(10);
    std::iota(expected.begin(), expected.end(), 0);
    Random byHand(21);
    // The last position has no partner left, so ten items take nine draws; one more or fewer would
    // put the two generators out of step below.
    for (int k = 0; k + 1 < 10; ++k) std::swap(expected[k], expected[byHand.rangeInt(k, 10)]);
    EXPECT_EQ(items, expected);
    EXPECT_EQ(draws(random, 5), draws(byHand, 5));
}

TEST(RandomTest, ShuffleMakesEveryOrderEquallyLikely) {
    Random random(33);
    std::map<std::string, int> orders;
    const int n = 60000;
    for (int i = 0; i < n; ++i) {
        std::string s = "abc";
        random.shuffle(s);
        ++orders[s];
    }
    ASSERT_EQ(orders.size(), 6u);
    // Each order is due 10000 times, give or take 500. Swapping every position with any index
    // would give 27 equally likely paths, which cannot split evenly over 6 orders.
    for (const auto& [order, count] : orders) EXPECT_NEAR(count, n / 6, n / 6 * 0.05) << order;
}

TEST(RandomTest, ShufflingNothingOrOneItemDrawsNothing) {
    Random random(8);
    Random untouched(8);
    std::vector<int> none;
    std::array<int, 1> one{42};
    random.shuffle(none);
    random.shuffle(one);
    EXPECT_EQ(one[0], 42);
    EXPECT_EQ(draws(random, 5), draws(untouched, 5));
}

}  // namespace
}  // namespace engine
