// A renderer that the desktop draws as one simple solid: the shape, its size and its offset from the
// object, in the object's local space.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Vec3.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class ShapedRenderer : public Renderer {
public:
    // box: size is the full extent on each axis. sphere: diameter size.x. capsule and cylinder: diameter
    // size.x, height size.y, standing on the local y axis. plane: size.x by size.z, facing up (+y).
    // quad: size.x by size.y, facing back along -z (towards a camera looking along +z).
    enum class Shape { Box, Sphere, Capsule, Cylinder, Plane, Quad };

    // Designer values.
    std::string shape = "box";  // box, sphere, capsule, cylinder, plane or quad
    Vec3 size = Vec3::one();    // units, local space (see Shape)
    Vec3 offset;                // units, local space: the shape's centre relative to the object

    // The shape named by `shape`; an unknown name reads as a box (and is logged by checkContent).
    Shape shapeKind() const;
    static std::optional<Shape> parseShape(std::string_view name);

    void checkContent() override;

protected:
    template <class T> static void describeShape(TypeBuilder<T>& t) {
        describeMaterial(t);
        t.field("shape", &ShapedRenderer::shape).field("size", &ShapedRenderer::size).field("offset", &ShapedRenderer::offset);
    }

private:
    bool shapeReported_ = false;
};

}  // namespace engine
