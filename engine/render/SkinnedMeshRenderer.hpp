// The body of a character (officer, criminal, gang member): drawn as a simple figure posed from the
// Animator on the object or above it. Vehicles hide it while the character rides; hit flashes swap
// its material.
#pragma once

#include "engine/render/ShapedRenderer.hpp"

namespace engine {

class SkinnedMeshRenderer : public ShapedRenderer {
public:
    SkinnedMeshRenderer() { shape = "capsule"; }
    static void describe(TypeBuilder<SkinnedMeshRenderer>& t) { describeShape(t); }
};

}  // namespace engine
