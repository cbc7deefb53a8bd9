// A bridge of the city: a marker without behaviour, so that scenes and tools can tell bridges apart.
#pragma once

#include "engine/core/Component.hpp"

namespace game {

class bridge : public engine::Component {};

}  // namespace game
