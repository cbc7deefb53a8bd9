// A district of the city: a marker without behaviour on the root of each district's streets and
// buildings, so that scenes and tools can tell the districts apart.
#pragma once

#include "engine/core/Component.hpp"

namespace game {

class district : public engine::Component {};

}  // namespace game
