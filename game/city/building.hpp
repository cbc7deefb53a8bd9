// A building the follow camera can make see-through: holds its see-through material and remembers its
// own, so the camera can put either on while the building stands between it and the officer.
#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"

namespace game {

class building : public engine::Component {
public:
    std::string alpha;  // designer value: the see-through material's name
    std::string fm;     // the building's own material, read from its mesh renderer on its first frame

    void start() override;

    static void describe(engine::TypeBuilder<building>& t) { t.field("alpha", &building::alpha); }
};

}  // namespace game
