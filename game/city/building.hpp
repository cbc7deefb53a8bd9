// A building the follow camera can make see-through: holds its see-through material and remembers its
// own, so the camera can put either on while the building stands between it and the officer. A building
// of several parts (walls under one holder, each tagged "building") turns see-through as a whole: every
// part that wears its material.
#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"

namespace game {

class building : public engine::Component {
public:
    std::string alpha;  // designer value: the see-through material's name
    std::string fm;     // its own material, read on its first frame from its own mesh or its first tagged part's

    void start() override;
    // Puts `alpha` on every part wearing `fm`, or `fm` back on every part wearing `alpha`.
    void seethrough(bool on);

    static void describe(engine::TypeBuilder<building>& t) { t.field("alpha", &building::alpha); }
};

}  // namespace game
