/*
 * Turns the designer's shape text into a Shape, with a box as the fallback, and adds a check of
 * that text to the base class's material check.
 */
#include "engine/render/ShapedRenderer.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

std::optional<ShapedRenderer::Shape> ShapedRenderer::parseShape(std::string_view name) {
    // Matching is exact and case-sensitive, so "Box" is unknown.
    if (name == "box") return Shape::Box;
    if (name == "sphere") return Shape::Sphere;
    if (name == "capsule") return Shape::Capsule;
    if (name == "cylinder") return Shape::Cylinder;
    if (name == "plane") return Shape::Plane;
    if (name == "quad") return Shape::Quad;
    return std::nullopt;
}

ShapedRenderer::Shape ShapedRenderer::shapeKind() const { return parseShape(shape).value_or(Shape::Box); }

void ShapedRenderer::checkContent() {
    Renderer::checkContent();
    // The flag belongs to the renderer, not to the name, so a second wrong shape set later is not
    // logged.
    if (parseShape(shape) || shapeReported_) return;
    shapeReported_ = true;
    log::error(std::string(typeName()) + " on " + object().path() + ": unknown shape '" + shape +
               "' (box, sphere, capsule, cylinder, plane or quad); drawn as a box");
}

}  // namespace engine
