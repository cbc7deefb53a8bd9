/*
 * Passes each death reported by a zone member on to the linked wave, if any.
 */
#include "game/threats/wavekilled.hpp"

namespace game {

void wavekilled::describe(engine::TypeBuilder<wavekilled>& t) {
    t.field("wave", &wavekilled::wave).op("updatekill", &wavekilled::updatekill);
}

void wavekilled::updatekill() {
    if (wave) wave->updatecasulties();
}

}  // namespace game
