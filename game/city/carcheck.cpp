/*
 * Shuffles first, so the car released is a random one.
 */
#include "game/city/carcheck.hpp"

namespace game {

void carcheck::checkcars() {
    if (rankAllows()) checkcars1();
}

void carcheck::checkcars1() {
    shuffle();
    release();
}

}  // namespace game
