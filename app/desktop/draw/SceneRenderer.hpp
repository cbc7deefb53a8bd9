// Draws a collected scene with OpenGL: the ground, opaque shapes, their ground shadows, see-through
// shapes from far to near, then effects (particles, trails, lines). Every shape goes into one batch
// of world-space triangles, so a frame is a handful of draw calls however many objects there are.
#pragma once

#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "app/desktop/draw/CameraView.hpp"
#include "app/desktop/draw/SceneCollector.hpp"
#include "app/desktop/gl/ColourBatch.hpp"
#include "app/desktop/gl/GeometryBatch.hpp"
#include "app/desktop/gl/Shader.hpp"

namespace desktop {

struct RenderStats {
    int shapes = 0;         // shapes drawn (the ground excluded)
    int drawCalls = 0;
    int shadowCasters = 0;  // flattened shapes and figure blobs
    int transparent = 0;
    int triangles = 0;      // sent to the driver for shapes and their shadows
    int vertices = 0;
    int effectTriangles = 0;
};

struct RenderSettings {
    bool shadows = true;
    bool ground = true;
    glm::vec3 sky{0.55f, 0.78f, 0.95f};
    glm::vec3 groundColour{0.56f, 0.60f, 0.58f};  // light pavement, so coloured props stand out
};

class SceneRenderer {
public:
    SceneRenderer();

    // Draws into the current framebuffer of view.pixelWidth() × view.pixelHeight() pixels.
    RenderStats draw(const CollectedScene& scene, const CameraView& view, const RenderSettings& settings = {});

private:
    struct Range {
        std::size_t first = 0;  // indices into the batch
        std::size_t count = 0;
    };

    // Fills the batch in drawing order: ground and opaque shapes, figure blobs, then see-through shapes
    // from far to near; the shadow casters' sun-facing triangles come after all of them.
    void build(const CollectedScene& scene, const CameraView& view, const RenderSettings& settings);
    static gl::Lighting lighting(const CollectedScene& scene, const CameraView& view);
    void setFog(const CameraView& view, const RenderSettings& settings);

    std::array<std::array<gl::MeshData, gl::kDetailCount>, gl::kPrimitiveCount> meshes_;
    gl::GeometryBatch batch_;
    gl::ColourBatch effects_;
    gl::Shader lit_;
    gl::Shader shadow_;
    gl::Shader blob_;
    gl::Shader colour_;
    Range opaque_, blobs_, transparent_;
    int castersDrawn_ = 0;
    std::vector<const ShapeItem*> sorted_;
};

}  // namespace desktop
