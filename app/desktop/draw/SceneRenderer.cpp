#include "app/desktop/draw/SceneRenderer.hpp"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/gl/ShaderSources.hpp"

namespace desktop {

namespace {

// Metres: shadows lie just above the thin layers a street is made of (roads, lots, pads and marks up to
// a few centimetres), so they never fight them for the same depth; thicker floors still cover them.
constexpr float kShadowY = 0.045f;

float farClipOf(const CameraView& view) {
    // The planes from the projection: P[3][2] / (P[2][2] ± 1) for glm's right-handed perspective.
    const glm::mat4& p = view.projection();
    float nearClip = p[3][2] / (p[2][2] - 1.0f);
    float farClip = p[3][2] / (p[2][2] + 1.0f);
    return std::max(farClip, nearClip + 1.0f);
}

void enableBlending() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
}

}  // namespace

SceneRenderer::SceneRenderer()
    : lit_("lit", gl::kLitVertex, gl::kLitFragment),
      shadow_("shadow", gl::kShadowVertex, gl::kShadowFragment),
      blob_("blob", gl::kBlobVertex, gl::kBlobFragment),
      colour_("colour", gl::kColourVertex, gl::kColourFragment) {
    for (int s = 0; s < gl::kPrimitiveCount; ++s)
        for (int d = 0; d < gl::kDetailCount; ++d)
            meshes_[s][d] = gl::buildPrimitive(static_cast<gl::Primitive>(s), static_cast<gl::Detail>(d));
}

gl::Lighting SceneRenderer::lighting(const CollectedScene& scene, const CameraView& view) {
    gl::Lighting l;
    l.toLight = glm::normalize(scene.sun.toLight);
    l.sun = scene.sun.colour * 0.75f;
    // Ambient follows the sun a little, so a dimmed scene light darkens the city without blacking it out.
    float ambient = 0.45f + 0.2f * std::min(scene.sun.intensity, 1.5f);
    l.sky = glm::vec3(0.78f, 0.84f, 0.95f) * ambient;
    l.ground = glm::vec3(0.55f, 0.5f, 0.45f) * ambient;
    l.eye = view.position();
    return l;
}

void SceneRenderer::build(const CollectedScene& scene, const CameraView& view, const RenderSettings& settings) {
    batch_.clear(lighting(scene, view));
    auto mesh = [this](const ShapeItem& item) -> const gl::MeshData& {
        return meshes_[static_cast<int>(item.shape)][static_cast<int>(item.detail)];
    };

    // Solid shapes front to back, then flat ones (road markings on roads: in scene order, which decides
    // between those that lie in one plane), then the grounds: on a software rasteriser every pixel the
    // depth test turns away early is one not shaded, and the grounds would otherwise shade the whole
    // screen first.
    std::size_t start = batch_.indexCount();
    sorted_.clear();
    for (const ShapeItem& item : scene.shapes)
        if (!item.transparent) sorted_.push_back(&item);
    auto rank = [](const ShapeItem* i) {
        if (i->ground) return 2;
        return i->shape == gl::Primitive::Plane || i->shape == gl::Primitive::Quad ? 1 : 0;
    };
    std::stable_sort(sorted_.begin(), sorted_.end(), [&](const ShapeItem* a, const ShapeItem* b) {
        int ra = rank(a), rb = rank(b);
        return ra != rb ? ra < rb : ra == 0 && a->depth < b->depth;
    });
    castersDrawn_ = 0;
    for (const ShapeItem* item : sorted_) {
        batch_.append(mesh(*item), item->model, item->colour, gl::kLit, settings.shadows && item->castsShadow);
        castersDrawn_ += settings.shadows && item->castsShadow ? 1 : 0;
    }
    if (settings.ground) {
        // A square around the point below the camera reaching the far clip in every direction, under
        // the scene's own ground so that it only fills what the scene leaves empty.
        float size = farClipOf(view) * 2.0f;
        glm::mat4 model(1.0f);
        model[0][0] = size;
        model[2][2] = size;
        model[3] = glm::vec4(view.position().x, scene.groundY, view.position().z, 1.0f);
        batch_.append(meshes_[static_cast<int>(gl::Primitive::Plane)][0], model, glm::vec4(settings.groundColour, 1.0f),
                      gl::kPaving);
    }
    opaque_ = {start, batch_.indexCount() - start};

    // Figure shadows: a disc under each figure, nudged away from the sun as its body's shadow would be.
    std::size_t blobsStart = batch_.indexCount();
    if (settings.shadows) {
        glm::vec3 toLight = glm::normalize(scene.sun.toLight);
        glm::vec2 lean = -glm::vec2(toLight.x, toLight.z) * (0.9f / std::max(toLight.y, 0.2f));
        for (const BlobShadow& b : scene.blobs) {
            glm::vec3 c(b.centre.x + lean.x * b.radius, kShadowY + 0.005f, b.centre.z + lean.y * b.radius);
            float r = b.radius;
            glm::vec3 corners[4] = {{c.x - r, c.y, c.z - r}, {c.x - r, c.y, c.z + r}, {c.x + r, c.y, c.z + r}, {c.x + r, c.y, c.z - r}};
            batch_.appendBlob(corners);
        }
    }
    blobs_ = {blobsStart, batch_.indexCount() - blobsStart};

    // See-through: far to near, so that what lies behind a glass front shows through it.
    sorted_.clear();
    for (const ShapeItem& item : scene.shapes)
        if (item.transparent) sorted_.push_back(&item);
    std::stable_sort(sorted_.begin(), sorted_.end(), [](const ShapeItem* a, const ShapeItem* b) { return a->depth > b->depth; });
    std::size_t transparentStart = batch_.indexCount();
    for (const ShapeItem* item : sorted_) batch_.append(mesh(*item), item->model, item->colour);
    transparent_ = {transparentStart, batch_.indexCount() - transparentStart};
    batch_.upload();
}

void SceneRenderer::setFog(const CameraView& view, const RenderSettings& settings) {
    glUniformMatrix4fv(lit_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
    glUniform3fv(lit_.uniform("uCameraPosition"), 1, glm::value_ptr(view.position()));
    glUniform3fv(lit_.uniform("uFogColour"), 1, glm::value_ptr(settings.sky));
    float farClip = farClipOf(view);
    glUniform2f(lit_.uniform("uFogRange"), farClip * 0.3f, farClip);
}

RenderStats SceneRenderer::draw(const CollectedScene& scene, const CameraView& view, const RenderSettings& settings) {
    RenderStats stats;
    build(scene, view, settings);

    glViewport(0, 0, view.pixelWidth(), view.pixelHeight());
    glClearColor(settings.sky.r, settings.sky.g, settings.sky.b, 1.0f);
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view mirrors the engine's left-handed world, so outward faces arrive clockwise.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    lit_.use();
    setFog(view, settings);
    batch_.draw(opaque_.first, opaque_.count);
    ++stats.drawCalls;

    glm::vec3 toLight = glm::normalize(scene.sun.toLight);
    float strength = std::min(scene.sun.intensity, 1.0f);
    if (batch_.shadowTriangles()) {
        // Each ground pixel is darkened once however many shadows overlap it (the stencil counts).
        shadow_.use();
        glUniformMatrix4fv(shadow_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
        glUniform3fv(shadow_.uniform("uToLight"), 1, glm::value_ptr(toLight));
        glUniform1f(shadow_.uniform("uGroundY"), kShadowY);
        glUniform4f(shadow_.uniform("uShadowColour"), 0.05f, 0.08f, 0.15f, 0.28f * strength);
        enableBlending();
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 0, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        batch_.drawShadows();
        glDisable(GL_STENCIL_TEST);
        ++stats.drawCalls;
    }
    if (blobs_.count) {
        blob_.use();
        glUniformMatrix4fv(blob_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
        glUniform4f(blob_.uniform("uShadowColour"), 0.05f, 0.08f, 0.15f, 0.4f * strength);
        enableBlending();
        batch_.draw(blobs_.first, blobs_.count);
        ++stats.drawCalls;
    }
    if (transparent_.count) {
        lit_.use();
        enableBlending();
        batch_.draw(transparent_.first, transparent_.count);
        ++stats.drawCalls;
    }

    effects_.clear();
    for (const RibbonItem& ribbon : scene.ribbons) effects_.ribbon(ribbon.points, ribbon.width, ribbon.head, ribbon.tail, view.position());
    for (const BillboardItem& b : scene.billboards) effects_.billboard(b.position, b.size, b.colour, view.right(), view.up());
    if (effects_.triangleCount()) {
        colour_.use();
        glUniformMatrix4fv(colour_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
        glDisable(GL_CULL_FACE);
        enableBlending();
        effects_.draw();
        stats.effectTriangles = static_cast<int>(effects_.triangleCount());
        ++stats.drawCalls;
    }

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(0);
    stats.shapes = static_cast<int>(scene.shapes.size());
    stats.transparent = static_cast<int>(sorted_.size());
    stats.shadowCasters = settings.shadows ? castersDrawn_ + static_cast<int>(scene.blobs.size()) : 0;
    stats.triangles = static_cast<int>((opaque_.count + transparent_.count) / 3 + batch_.shadowTriangles());
    stats.vertices = static_cast<int>(batch_.vertexCount());
    return stats;
}

}  // namespace desktop
