#include "engine/physics/bullet/PairTracker.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/Scene.hpp"
#include "engine/physics/bullet/Slots.hpp"

namespace engine::detail {

void PairTracker::beginStep() {
    ++step_;
    events_.clear();
}

std::size_t PairTracker::home(std::uint64_t key) const {
    // Every bit of both ids must reach the low bits used: a volume pairs one id with thousands of
    // others, and a weak mix would pile all its pairs onto one probe run.
    key ^= key >> 30;
    key *= 0xbf58476d1ce4e5b9ull;
    key ^= key >> 27;
    key *= 0x94d049bb133111ebull;
    key ^= key >> 31;
    return static_cast<std::size_t>(key) & (slots_.size() - 1);
}

std::size_t PairTracker::find(std::uint64_t key) const {
    std::size_t mask = slots_.size() - 1;
    std::size_t i = home(key);
    while (slots_[i].key != 0 && slots_[i].key != key) i = (i + 1) & mask;
    return i;
}

void PairTracker::insert(std::uint64_t key, std::uint32_t state) {
    // At most half full, so probes stay short.
    if ((states_.size() + 1) * 2 > slots_.size()) {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& s : old)
            if (s.key != 0) slots_[find(s.key)] = s;
    }
    slots_[find(key)] = Slot{key, state};
}

void PairTracker::erase(std::uint64_t key) {
    std::size_t mask = slots_.size() - 1;
    std::size_t hole = find(key);
    if (slots_[hole].key == 0) return;
    slots_[hole] = Slot{};
    // Shift later members of the run back, so that lookups never stop at the new hole too early.
    for (std::size_t i = (hole + 1) & mask; slots_[i].key != 0; i = (i + 1) & mask) {
        std::size_t want = home(slots_[i].key);
        bool movable = hole <= i ? (want <= hole || want > i) : (want <= hole && want > i);
        if (!movable) continue;
        slots_[hole] = slots_[i];
        slots_[i] = Slot{};
        hole = i;
    }
}

void PairTracker::removeState(std::size_t index) {
    erase(states_[index].key);
    if (index + 1 != states_.size()) {
        states_[index] = std::move(states_.back());
        slots_[find(states_[index].key)].state = static_cast<std::uint32_t>(index);
    }
    states_.pop_back();
}

void PairTracker::touch(Touch t) {
    std::uint32_t ia = PhysicsAccess::id(*t.a);
    std::uint32_t ib = PhysicsAccess::id(*t.b);
    if (ia > ib) {
        std::swap(t.a, t.b);
        std::swap(t.bodyA, t.bodyB);
        std::swap(t.velocityA, t.velocityB);
        t.normal = -t.normal;
        std::swap(ia, ib);
    }
    std::uint64_t key =
        (static_cast<std::uint64_t>(ia) << 33) | (static_cast<std::uint64_t>(ib) << 1) | (t.trigger ? 1u : 0u);
    std::uint32_t ga = PhysicsAccess::generation(*t.a);
    std::uint32_t gb = PhysicsAccess::generation(*t.b);
    std::size_t slot = find(key);
    bool fresh = slots_[slot].key == 0;
    if (fresh) {
        insert(key, static_cast<std::uint32_t>(states_.size()));
        states_.push_back(State{key, t, ga, gb, step_});
    } else {
        State& s = states_[slots_[slot].state];
        if (s.step == step_) return;
        // A collider that left the world and came back meets its old partners afresh.
        fresh = s.generationA != ga || s.generationB != gb;
        s.last = t;
        s.generationA = ga;
        s.generationB = gb;
        s.step = step_;
    }
    events_.push_back({fresh ? PairEvent::Phase::Enter : PairEvent::Phase::Stay, t, ga, gb, key});
}

bool PairTracker::stale(const State& s) {
    return PhysicsAccess::generation(*s.last.a) != s.generationA ||
           PhysicsAccess::generation(*s.last.b) != s.generationB;
}

std::vector<PairEvent>& PairTracker::finishStep() {
    for (std::size_t i = 0; i < states_.size();) {
        const State& s = states_[i];
        if (s.step == step_) {
            ++i;
            continue;
        }
        if (!stale(s)) events_.push_back({PairEvent::Phase::Exit, s.last, s.generationA, s.generationB, s.key});
        removeState(i);
    }
    // Bullet's pair order is reproducible but meaningless; ids give an order a reader can predict
    // (colliders in the order they first joined the world). Sort small keys, then move each event once.
    order_.clear();
    for (std::size_t i = 0; i < events_.size(); ++i)
        order_.emplace_back(events_[i].order, static_cast<std::uint32_t>(i));
    radixSort();
    sorted_.clear();
    for (const auto& [key, index] : order_) sorted_.push_back(events_[index]);
    sorted_.swap(events_);
    return events_;
}

// Least significant digit first, 11 bits at a time, skipping digits every key shares (the high bits of
// small ids): linear in the events, where a comparison sort would not be.
void PairTracker::radixSort() {
    constexpr int kBits = 11;
    constexpr std::size_t kBuckets = std::size_t{1} << kBits;
    std::uint64_t ones = 0, shared = ~std::uint64_t{0};
    for (const auto& entry : order_) {
        ones |= entry.first;
        shared &= entry.first;
    }
    std::uint64_t varying = ones & ~shared;
    scratch_.resize(order_.size());
    for (int shift = 0; shift < 64 && (varying >> shift) != 0; shift += kBits) {
        if (((varying >> shift) & (kBuckets - 1)) == 0) continue;
        std::size_t counts[kBuckets + 1] = {};
        for (const auto& entry : order_) ++counts[((entry.first >> shift) & (kBuckets - 1)) + 1];
        for (std::size_t b = 1; b <= kBuckets; ++b) counts[b] += counts[b - 1];
        for (const auto& entry : order_) scratch_[counts[(entry.first >> shift) & (kBuckets - 1)]++] = entry;
        order_.swap(scratch_);
    }
}

void PairTracker::dropScene(const Scene& scene) {
    for (std::size_t i = 0; i < states_.size();) {
        const State& s = states_[i];
        if (stale(s) || &s.last.a->object().scene() == &scene || &s.last.b->object().scene() == &scene)
            removeState(i);
        else
            ++i;
    }
}

}  // namespace engine::detail
