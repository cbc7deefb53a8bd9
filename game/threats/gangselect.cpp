#include "game/threats/gangselect.hpp"

#include <algorithm>

#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/common/Show.hpp"

namespace game {

namespace {

constexpr int kFromRank = 5;
constexpr std::size_t kSpotsOpen = 4;

}  // namespace

void gangselect::checkgangs() {
    levelLoader.load(Key::rank);
    if (levelLoader.rank < kFromRank) return;
    checkgangs1();
}

void gangselect::checkgangs1() {
    random().shuffle(gangs);
    // A city with fewer spots opens all it has.
    for (std::size_t k = 0; k < std::min(kSpotsOpen, gangs.size()); ++k) showChild(gangs[k], 0, true);
}

}  // namespace game
