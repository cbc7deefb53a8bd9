#include "app/desktop/draw/SceneCollector.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "app/desktop/draw/FigurePose.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/OffscreenIndicator.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/render/ShapedRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"

namespace desktop {

namespace {

constexpr float kFigureHeight = 1.8f;  // metres: how tall a standing figure is drawn to be
// Below these half-widths on screen a round shape's facets cannot be told from the finer mesh.
constexpr float kLowDetailPixels = 10.0f;
constexpr float kTinyDetailPixels = 4.0f;
constexpr float kShadowPixels = 1.5f;
// Metres: a plane at least this long both ways is ground (streets, lots, water), not a mark on it.
constexpr float kGroundPlaneSize = 20.0f;
// A figure shorter than this on screen is drawn without its limbs: they would be a pixel or two wide.
constexpr float kLimbsPixels = 28.0f;

gl::Primitive primitiveOf(engine::ShapedRenderer::Shape shape) {
    using S = engine::ShapedRenderer::Shape;
    switch (shape) {
        case S::Box: return gl::Primitive::Box;
        case S::Sphere: return gl::Primitive::Sphere;
        case S::Capsule: return gl::Primitive::Capsule;
        case S::Cylinder: return gl::Primitive::Cylinder;
        case S::Plane: return gl::Primitive::Plane;
        case S::Quad: return gl::Primitive::Quad;
    }
    return gl::Primitive::Box;
}

glm::vec4 toGlm(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

constexpr float kTracerSeconds = 0.05f;   // a bullet's streak: where it was this long ago
constexpr float kFlashSeconds = 0.06f;    // a muzzle flashes while a bullet this young is near it
constexpr float kStreakSpeed = 10.0f;     // units per second: faster drops (rain) read as streaks
constexpr float kStreakSeconds = 0.05f;   // a streak: where the drop was this long ago

// Gunfire: each bullet a bright streak along its flight, fading to its tail, and a flash at the muzzle
// while a shot has just left it.
void addGunfire(const engine::ParticleEffect& effect, const glm::vec4& colour, CollectedScene& out) {
    float youngest = kFlashSeconds;
    for (const auto& p : effect.particles()) {
        RibbonItem tracer;
        tracer.width = effect.size * 1.6f;
        const glm::vec3 at = desktop::toGlm(p.position);
        const float back = std::min(p.age, kTracerSeconds);
        tracer.points = {at, at - desktop::toGlm(p.velocity) * back};
        tracer.head = glm::vec4(glm::mix(glm::vec3(colour), glm::vec3(1.0f), 0.5f), colour.a);
        tracer.tail = glm::vec4(glm::vec3(colour), 0.0f);
        out.ribbons.push_back(std::move(tracer));
        youngest = std::min(youngest, p.age);
    }
    if (youngest < kFlashSeconds && effect.isEmitting()) {
        const float glow = 1.0f - youngest / kFlashSeconds;
        out.billboards.push_back({desktop::toGlm(effect.object().position()), effect.size * 6.0f * (0.6f + 0.4f * glow),
                                  glm::vec4(1.0f, 0.9f, 0.55f, 0.85f * glow)});
    }
}

}  // namespace

glm::vec3 primitiveScale(gl::Primitive shape, const glm::vec3& size) {
    switch (shape) {
        case gl::Primitive::Box: return size;
        case gl::Primitive::Sphere: return glm::vec3(size.x);
        case gl::Primitive::Capsule: return {size.x, size.y * 0.5f, size.x};
        case gl::Primitive::Cylinder: return {size.x, size.y, size.x};
        case gl::Primitive::Plane: return {size.x, 1.0f, size.z};
        case gl::Primitive::Quad: return {size.x, size.y, 1.0f};
    }
    return size;
}

void CollectedScene::clear() {
    shapes.clear();
    ribbons.clear();
    billboards.clear();
    blobs.clear();
    indicators.clear();
    sun = Sun{};
    groundY = -0.02f;
    posedFigures = 0;
    pointLights = 0;
    particleEffects = 0;
    culled = 0;
}

// The figure the walk is inside of, if any: its pose applies to the limbs below it, and its parts cast
// no shadows of their own (the figure has one blob).
struct SceneCollector::Context {
    const FigurePose* pose = nullptr;
    bool limbless = false;
    int* shapes = nullptr;  // counts the figure's own shapes, drawn or culled (not those of figures inside)
};

bool SceneCollector::shadowVisible(const glm::vec3& centre, float radius, const Sun& sun) const {
    // The shadow runs from under the object along the sun's rays to where the top's shadow falls.
    glm::vec3 toLight = glm::normalize(sun.toLight);
    float reach = std::max(centre.y + radius, 0.0f) / std::max(toLight.y, 0.2f);
    glm::vec3 far = glm::vec3(centre.x, 0.0f, centre.z) - glm::vec3(toLight.x, 0.0f, toLight.z) * reach;
    glm::vec3 middle = (glm::vec3(centre.x, 0.0f, centre.z) + far) * 0.5f;
    return view_->sphereVisible(middle, radius + glm::length(far - middle));
}

void SceneCollector::collect(engine::Engine& engine, const CameraView& view, CollectedScene& out) {
    out.clear();
    view_ = &view;
    time_ = engine.time().time();
    sunFound_ = false;
    Context none;
    for (engine::Scene* scene : {&engine.scenes().persistent(), &engine.scene()})
        for (engine::SceneObject* root : scene->roots()) visit(*root, glm::mat4(1.0f), none, out);
    lastSun_ = out.sun;
}

void SceneCollector::visit(engine::SceneObject& object, const glm::mat4& parentWorld, const Context& context,
                           CollectedScene& out) {
    if (!object.activeSelf() || object.destroyed()) return;

    glm::mat4 local = transformMatrix(object.localPosition(), object.localRotation(), object.localScale());
    Context inner = context;
    FigurePose pose;
    std::optional<BlobShadow> blob;
    int ownShapes = 0;
    auto* animator = object.getComponent<engine::Animator>();
    if (animator && animator->enabled() && !animator->currentState().empty()) {
        pose = poseFromState(animator->currentState(), animator->stateTime(), animator->normalizedTime());
        local = local * figureAdjustment(pose, kFigureHeight);
        inner.pose = &pose;
        ++out.posedFigures;
        glm::vec3 head(parentWorld * local * glm::vec4(0, kFigureHeight * 0.5f, 0, 1));
        inner.limbless = 2.0f * view_->pixelRadius(kFigureHeight * 0.5f, view_->depthOf(head)) < kLimbsPixels;
        glm::vec3 feet(parentWorld * local * glm::vec4(0, 0, 0, 1));
        float size = glm::length(glm::vec3((parentWorld * local)[0]));
        // A figure high above the ground (carried on the stack, in a helicopter) casts none; nor does one
        // with nothing shown (a robber inside a shop, a group of figures that is no figure itself).
        if (feet.y < 1.0f) blob = BlobShadow{{feet.x, 0.0f, feet.z}, (pose.fallen ? 0.7f : 0.45f) * size};
        inner.shapes = &ownShapes;
    } else if (context.pose) {
        if (Limb limb = limbOf(object); limb != Limb::None) {
            if (context.limbless) return;
            float swing = limbSwing(*context.pose, limb);
            if (swing != 0.0f) {
                // Swing about the top of the limb's own shape: the shoulder or the hip.
                glm::vec3 top(0.0f);
                if (auto* shape = object.getComponent<engine::ShapedRenderer>())
                    top = toGlm(shape->offset) + glm::vec3(0.0f, shape->size.y * 0.5f, 0.0f);
                local = local * glm::translate(glm::mat4(1.0f), top) *
                        glm::rotate(glm::mat4(1.0f), glm::radians(swing), glm::vec3(1.0f, 0.0f, 0.0f)) *
                        glm::translate(glm::mat4(1.0f), -top);
            }
        }
    }
    const glm::mat4 world = parentWorld * local;

    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        engine::Component* c = component.get();
        if (auto* shape = dynamic_cast<engine::ShapedRenderer*>(c)) {
            ShapeItem item;
            item.shape = primitiveOf(shape->shapeKind());
            glm::vec3 scale = primitiveScale(item.shape, toGlm(shape->size));
            glm::mat4 model = glm::scale(glm::translate(world, toGlm(shape->offset)), scale);
            item.model = model;
            const engine::Material& look = shape->look();
            item.colour = toGlm(look.color);
            item.transparent = look.transparent || item.colour.a < 0.999f;
            glm::vec3 centre(model[3]);
            // The unit capsule reaches 1 along y, every other shape 0.5.
            float yReach = item.shape == gl::Primitive::Capsule ? 2.0f : 1.0f;
            float height = glm::length(glm::vec3(model[1])) * yReach;
            // Flat things lie on the ground already; their shadow would only darken themselves.
            item.castsShadow = !item.transparent && item.shape != gl::Primitive::Plane &&
                               item.shape != gl::Primitive::Quad && height > 0.05f && !inner.pose;
            float radius = 0.5f * std::sqrt(glm::dot(glm::vec3(model[0]), glm::vec3(model[0])) + height * height +
                                            glm::dot(glm::vec3(model[2]), glm::vec3(model[2])));
            if (inner.shapes) ++*inner.shapes;
            if (!view_->sphereVisible(centre, radius) && !(item.castsShadow && shadowVisible(centre, radius, lastSun_))) {
                ++out.culled;
                continue;
            }
            item.ground = item.shape == gl::Primitive::Plane && glm::length(glm::vec3(model[0])) > kGroundPlaneSize &&
                          glm::length(glm::vec3(model[2])) > kGroundPlaneSize;
            if (item.ground) out.groundY = std::min(out.groundY, centre.y - 0.02f);
            item.depth = view_->depthOf(centre);
            // Facets show around a round shape's cross-section, so its width decides the mesh.
            float across = 0.5f * std::max(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[2])));
            float pixels = view_->pixelRadius(across, item.depth);
            if (pixels < kTinyDetailPixels) item.detail = gl::Detail::Tiny;
            else if (pixels < kLowDetailPixels) item.detail = gl::Detail::Low;
            // A shadow a pixel or two wide is not seen, but it costs as much to set up as a wide one.
            if (pixels < kShadowPixels) item.castsShadow = false;
            out.shapes.push_back(item);
        } else if (auto* trail = dynamic_cast<engine::TrailRenderer*>(c)) {
            const auto& points = trail->points();
            if (points.size() < 2) continue;
            RibbonItem ribbon;
            ribbon.width = trail->width;
            glm::vec4 colour = toGlm(trail->look().color);
            // Newest point first so the head is bright and the tail fades out with age.
            for (auto it = points.rbegin(); it != points.rend(); ++it) ribbon.points.push_back(toGlm(it->position));
            double age = time_ - points.front().time;
            float fade = trail->lifetime > 0 ? std::clamp(1.0f - static_cast<float>(age) / trail->lifetime, 0.0f, 1.0f) : 0.0f;
            ribbon.head = colour;
            ribbon.tail = glm::vec4(glm::vec3(colour), colour.a * fade * 0.2f);
            out.ribbons.push_back(std::move(ribbon));
        } else if (auto* line = dynamic_cast<engine::LineRenderer*>(c)) {
            std::vector<engine::Vec3> points = line->worldPoints();
            if (points.size() < 2) continue;
            RibbonItem ribbon;
            ribbon.width = line->width;
            for (const auto& p : points) ribbon.points.push_back(toGlm(p));
            ribbon.head = ribbon.tail = toGlm(line->look().color);
            out.ribbons.push_back(std::move(ribbon));
        } else if (auto* effect = dynamic_cast<engine::ParticleEffect*>(c)) {
            // Bullets are drawn too: the player should see the gunfire that hurts him.
            const auto& particles = effect->particles();
            if (particles.empty()) continue;
            ++out.particleEffects;
            glm::vec4 colour = toGlm(effect->color);
            if (effect->collides) {
                addGunfire(*effect, colour, out);
                continue;
            }
            for (const auto& p : particles) {
                float life = effect->lifetime > 0 ? std::clamp(p.age / effect->lifetime, 0.0f, 1.0f) : 1.0f;
                // Grow a little and fade out over the particle's life, like smoke and sparks do.
                float size = effect->size * (1.0f + 0.5f * life);
                glm::vec4 c = colour;
                c.a *= 1.0f - life * life;
                const glm::vec3 velocity = toGlm(p.velocity);
                if (glm::length(velocity) >= kStreakSpeed) {
                    RibbonItem streak;
                    streak.width = effect->size;
                    streak.points = {toGlm(p.position), toGlm(p.position) - velocity * kStreakSeconds};
                    streak.head = c;
                    streak.tail = glm::vec4(glm::vec3(c), 0.0f);
                    out.ribbons.push_back(std::move(streak));
                    continue;
                }
                out.billboards.push_back({toGlm(p.position), size, c});
            }
        } else if (auto* indicator = dynamic_cast<engine::OffscreenIndicator*>(c)) {
            out.indicators.push_back(indicator);
        } else if (auto* light = dynamic_cast<engine::Light*>(c)) {
            if (light->isPoint()) {
                // A lamp shows as a soft glow as bright as its intensity; it lights nothing else.
                ++out.pointLights;
                float intensity = std::clamp(light->intensity, 0.0f, 2.0f);
                if (intensity > 0.0f)
                    out.billboards.push_back({glm::vec3(world[3]), std::clamp(light->range * 0.25f, 0.5f, 4.0f),
                                              glm::vec4(light->color.r, light->color.g, light->color.b, 0.45f * std::min(intensity, 1.0f))});
            } else if (!sunFound_) {
                // The first sun in scene order lights the city; a second one would only wash it out.
                sunFound_ = true;
                glm::vec3 forward(world[2]);
                if (glm::length(forward) > 1e-6f) out.sun.toLight = -glm::normalize(forward);
                float intensity = std::max(light->intensity, 0.0f);
                out.sun.intensity = intensity;
                out.sun.colour = glm::vec3(light->color.r, light->color.g, light->color.b) * intensity;
            }
        }
    }

    for (engine::SceneObject* child : object.children()) visit(*child, world, inner, out);
    if (blob && ownShapes > 0) out.blobs.push_back(*blob);
}

}  // namespace desktop
