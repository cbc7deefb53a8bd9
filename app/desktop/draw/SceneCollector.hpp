// Walks the active objects of the loaded scenes once per frame and gathers what the renderer draws:
// every enabled shape renderer as an instance with its world matrix and material, posed figures,
// trails, lines and particles, and the sun. Pure CPU work, so it is tested without a window.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "app/desktop/draw/CameraView.hpp"
#include "app/desktop/gl/PrimitiveMesh.hpp"

namespace engine {
class Engine;
class OffscreenIndicator;
class SceneObject;
}  // namespace engine

namespace desktop {

struct ShapeItem {
    gl::Primitive shape = gl::Primitive::Box;
    gl::Detail detail = gl::Detail::Full;  // coarser when it covers only a few pixels
    glm::mat4 model{1.0f};                 // the unit primitive to the world
    glm::vec4 colour{1.0f};                // alpha below 1 blends
    bool transparent = false;
    bool castsShadow = false;
    float depth = 0.0f;  // along the view: opaque shapes are drawn front to back, see-through ones back to front
    bool ground = false;  // a plane as large as a district: drawn after the rest, where they left it uncovered
};

struct RibbonItem {
    std::vector<glm::vec3> points;
    float width = 0.1f;
    glm::vec4 head{1.0f};  // colour at the first point
    glm::vec4 tail{1.0f};  // colour at the last point
};

struct BillboardItem {
    glm::vec3 position{0.0f};
    float size = 0.2f;
    glm::vec4 colour{1.0f};
};

// A figure's shadow: one soft disc on the ground rather than a flattened copy of each body part.
struct BlobShadow {
    glm::vec3 centre{0.0f};  // on the ground
    float radius = 0.4f;
};

struct Sun {
    glm::vec3 toLight{0.35f, 0.8f, -0.45f};  // unit, towards the sun
    glm::vec3 colour{1.0f, 0.96f, 0.88f};    // with the light's intensity applied
    float intensity = 1.0f;
};

struct CollectedScene {
    std::vector<ShapeItem> shapes;
    std::vector<RibbonItem> ribbons;
    std::vector<BillboardItem> billboards;
    std::vector<BlobShadow> blobs;
    // Enabled indicators on active objects; the UI pass asks each for its edge mark.
    std::vector<const engine::OffscreenIndicator*> indicators;
    Sun sun;
    // Where the renderer's own ground lies: just under the lowest large plane of the scene (water sits
    // below the streets), so it only shows where the scene has no ground of its own.
    float groundY = -0.02f;
    int posedFigures = 0;
    int pointLights = 0;
    int particleEffects = 0;  // effects with particles alive
    int culled = 0;           // shapes left out: neither they nor their shadows are in view

    void clear();
};

class SceneCollector {
public:
    // Refills `out` from the engine's persistent and active scenes as seen from `view`.
    void collect(engine::Engine& engine, const CameraView& view, CollectedScene& out);

private:
    struct Context;
    void visit(engine::SceneObject& object, const glm::mat4& parentWorld, const Context& context, CollectedScene& out);
    bool shadowVisible(const glm::vec3& centre, float radius, const Sun& sun) const;

    const CameraView* view_ = nullptr;
    double time_ = 0.0;
    bool sunFound_ = false;
    // Shadows are culled with the sun of the previous frame: the sun is found during the walk, after
    // shapes that come before it, and it hardly ever moves.
    Sun lastSun_;
};

// The scale that turns a unit primitive into a renderer of `size` (see engine::ShapedRenderer).
glm::vec3 primitiveScale(gl::Primitive shape, const glm::vec3& size);

}  // namespace desktop
