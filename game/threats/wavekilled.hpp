// On the root of a gang zone's hierarchy: where the zone's members report their deaths, so that the
// zone's wave counts them whoever killed them.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/threats/waveGenerator.hpp"

namespace game {

class wavekilled : public engine::Component {
public:
    engine::Ref<waveGenerator> wave;  // the zone's wave

    // A member of the zone died.
    void updatekill();

    static void describe(engine::TypeBuilder<wavekilled>& t);
};

}  // namespace game
