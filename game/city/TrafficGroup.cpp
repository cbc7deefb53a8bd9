/*
 * Hands out vehicles one at a time through the shared index i, with the subclass supplying the
 * list and turning an entry into the object to switch on. Shuffling belongs before the first
 * release: release() never looks back, so a later shuffle could move an unused entry behind i and
 * a used one ahead of it.
 */
#include "game/city/TrafficGroup.hpp"

#include <string>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"

namespace game {

bool TrafficGroup::release() {
    std::vector<engine::Ref<engine::SceneObject>>& list = vehicles();
    if (i < 0 || i >= static_cast<int>(list.size())) return false;
    // Advances before the entry is checked, so a broken entry costs one call that still returns
    // true.
    const int at = i++;
    engine::SceneObject* entry = list[static_cast<std::size_t>(at)];
    engine::SceneObject* vehicle = entry ? vehicleOf(*entry) : nullptr;
    if (vehicle) {
        vehicle->setActive(true);
    } else if (!warned_) {
        // The entry is used up all the same, so the group moves on to the next vehicle.
        warned_ = true;
        engine::log::warning(object().path() + ": " + std::string(typeName()) + " entry " + std::to_string(at) +
                             (entry ? " has no vehicle" : " is unset") + "; it is skipped");
    }
    return true;
}

bool TrafficGroup::rankAllows() {
    levelLoader.load(Key::rank);
    return levelLoader.rank >= kShuffleRank;
}

void TrafficGroup::shuffle() {
    std::vector<engine::Ref<engine::SceneObject>>& list = vehicles();
    const int count = static_cast<int>(list.size());
    for (int k = 0; k + 1 < count; ++k) {
        // The upper bound is excluded: with 3 entries k = 0 draws 0..2 and k = 1 draws 1..2,
        // giving 6 orders.
        const int j = random().rangeInt(k, count);
        std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(j)]);
    }
}

}  // namespace game
