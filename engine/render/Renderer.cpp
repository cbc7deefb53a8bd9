/*
 * Resolves material names to looks through the MaterialTable and runs timed blends between two
 * looks. blendTo stores the start and target and joins the RenderWorld, which calls advanceBlend
 * each frame until stopBlend leaves the list. A positive blendSeconds_ marks a running blend, so
 * setMaterial and lerpTowards stop the blend before they write the look.
 */
#include "engine/render/Renderer.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/MaterialTable.hpp"
#include "engine/render/RenderWorld.hpp"

namespace engine {

namespace {

// What a renderer with an unknown material shows: loud enough to be noticed in the desktop game.
constexpr Color kMissing{1.0f, 0.0f, 1.0f, 1.0f};

Material mix(const Material& from, const Material& to, float t) {
    t = clamp01(t);
    if (t >= 1.0f) return to;
    // Part-way, the look is see-through if either end is, so a fade to a see-through material shows.
    return Material{to.name, lerp(from.color, to.color, t), from.transparent || to.transparent};
}

}  // namespace

void Renderer::awake() { checkContent(); }

void Renderer::onDestroy() { stopBlend(); }

const Material* Renderer::lookUp(std::string_view name, const char* call) {
    auto* table = engine().find<MaterialTable>();
    const Material* found = table ? table->find(name, &scene()) : nullptr;
    // Just the last unknown name is remembered: asking for "a" twice logs once, but "a", "b", "a"
    // logs three times.
    if (!found && reported_ != name) {
        reported_ = std::string(name);
        std::string text = std::string(typeName()) + " on " + object().path() + ": unknown material '" +
                           std::string(name) + "'";
        if (!table) text += " (no material table: installRender was not called)";
        if (call) text += std::string("; ") + call + " ignored";
        log::error(text);
    }
    return found;
}

void Renderer::checkContent() {
    // blendTo has already stored the target's name in material, so resolving it during a blend
    // would make the look jump to the end.
    if (blending()) return;
    if (material.empty()) {
        look_ = Material{};
        return;
    }
    if (const Material* m = lookUp(material, nullptr)) look_ = *m;
    else look_ = Material{material, kMissing, false};
}

bool Renderer::setMaterial(std::string_view name) {
    const Material* m = lookUp(name, "setMaterial");
    if (!m) return false;
    stopBlend();
    material = std::string(name);
    look_ = *m;
    return true;
}

bool Renderer::blendTo(std::string_view name, float seconds) {
    if (seconds <= 0.0f) return setMaterial(name);
    const Material* m = lookUp(name, "blendTo");
    auto* world = engine().find<RenderWorld>();
    if (!m) return false;
    if (!world) {
        log::error(std::string(typeName()) + " on " + object().path() + ": no render world; blendTo ignored");
        return false;
    }
    material = std::string(name);
    // Starting from the current look lets a new blend take over from a half-finished one without a
    // jump; addBlend ignores a renderer already listed.
    blendFrom_ = look_;
    blendTarget_ = *m;
    blendSeconds_ = seconds;
    blendElapsed_ = 0.0f;
    world->addBlend(*this);
    return true;
}

bool Renderer::lerpTowards(std::string_view name, float fraction) {
    const Material* m = lookUp(name, "lerpTowards");
    if (!m) return false;
    stopBlend();
    material = std::string(name);
    look_ = mix(look_, *m, fraction);
    // Once the colour has arrived the target is taken whole. Otherwise a see-through start would
    // keep the transparent flag set through repeated calls with a fraction below 1.
    if (look_.color == m->color) look_ = *m;
    return true;
}

void Renderer::advanceBlend(float dt) {
    if (!blending()) return;
    blendElapsed_ += dt;
    // Frame times summed in float fall a hair short; a blend over N frames must still end on the Nth.
    bool done = blendElapsed_ + 1e-4f >= blendSeconds_;
    // With blendSeconds_ at 2 and 0.5 elapsed, the look is a quarter of the way.
    look_ = done ? blendTarget_ : mix(blendFrom_, blendTarget_, blendElapsed_ / blendSeconds_);
    if (done) stopBlend();
}

void Renderer::stopBlend() {
    if (!blending()) return;
    blendSeconds_ = 0.0f;
    if (auto* world = engine().find<RenderWorld>()) world->removeBlend(*this);
}

}  // namespace engine
