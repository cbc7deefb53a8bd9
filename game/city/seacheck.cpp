/*
 * Shuffles the vehicle list, but only when rankAllows() permits it.
 */
#include "game/city/seacheck.hpp"

namespace game {

void seacheck::checkseas() {
    if (rankAllows()) shuffle();
}

}  // namespace game
