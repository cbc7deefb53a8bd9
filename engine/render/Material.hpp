// A surface look from the material table: the colour the desktop draws a shape, line or trail in, and
// whether it blends with what lies behind (see-through buildings, glass).
#pragma once

#include <string>

#include "engine/core/Color.hpp"

namespace engine {

struct Material {
    std::string name;
    Color color;
    bool transparent = false;
};

}  // namespace engine
