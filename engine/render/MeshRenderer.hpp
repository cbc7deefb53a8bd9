// A solid prop or building drawn as a simple shape with a material (cars, tiles, cells, pickups).
#pragma once

#include "engine/render/ShapedRenderer.hpp"

namespace engine {

class MeshRenderer : public ShapedRenderer {
public:
    static void describe(TypeBuilder<MeshRenderer>& t) { describeShape(t); }
};

}  // namespace engine
