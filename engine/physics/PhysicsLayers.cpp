/*
 * Keeps layer names and a symmetric table of 32-bit masks, one row per layer. Single-layer calls
 * check their range first, so a bad number reads as unnamed and meeting nothing, and writes are
 * ignored.
 */
#include "engine/physics/PhysicsLayers.hpp"

#include <bit>

namespace engine {

namespace {
const std::string kNoName;
}  // namespace

PhysicsLayers::PhysicsLayers() {
    names_[0] = "Default";
    meets_.fill(0xffffffffu);
}

const std::string& PhysicsLayers::name(int layer) const { return valid(layer) ? names_[layer] : kNoName; }

void PhysicsLayers::setName(int layer, std::string name) {
    if (valid(layer)) names_[layer] = std::move(name);
}

int PhysicsLayers::index(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

bool PhysicsLayers::collide(int a, int b) const { return valid(a) && valid(b) && (meets_[a] & (1u << b)) != 0; }

void PhysicsLayers::setCollide(int a, int b, bool collide) {
    if (!valid(a) || !valid(b)) return;
    if (collide) {
        meets_[a] |= 1u << b;
        // Both rows change together, since lookups read only one of them.
        meets_[b] |= 1u << a;
    } else {
        meets_[a] &= ~(1u << b);
        meets_[b] &= ~(1u << a);
    }
}

bool PhysicsLayers::masksCollide(std::uint32_t a, std::uint32_t b) const {
    while (a != 0) {
        int layer = std::countr_zero(a);
        if (meets_[layer] & b) return true;
        // Clears the lowest set bit: 0b0110 visits layer 1, becomes 0b0100, then visits layer 2.
        a &= a - 1;
    }
    return false;
}

}  // namespace engine
