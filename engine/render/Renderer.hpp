// The base of everything the desktop draws with a material (shapes, lines, trails): the material by
// name, the look it currently has, and the timed or per-frame blend towards another material.
// Hiding a renderer is disabling the component.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/render/Material.hpp"

namespace engine {

class Renderer : public Component {
public:
    // Designer value: the material put on when the object wakes. Change it at run time through
    // setMaterial, which also updates the look.
    std::string material;

    // What to draw with now: the material's colour, or a colour between two materials while blending.
    const Material& look() const { return look_; }
    // The material last put on or blended towards.
    const std::string& materialName() const { return material; }

    // Puts the material on at once (ends any blend). An unknown name is logged naming the object and
    // changes nothing; returns whether the name was known.
    bool setMaterial(std::string_view name);
    // Blends the look from what it is now to the material over `seconds` of frame time, advanced once
    // per frame; at the end the material is on. seconds <= 0 puts it on at once.
    bool blendTo(std::string_view name, float seconds);
    // One blend step now: moves the look towards the material by `fraction` (clamped to 0..1) of the
    // remaining difference, as game code does each frame with "blend by 10 × frame time".
    bool lerpTowards(std::string_view name, float fraction);
    bool blending() const { return blendSeconds_ > 0.0f; }

    // Checks the designer values against the content (the material here; shapes in ShapedRenderer) and
    // resolves the look; logs each problem once per renderer, naming the object. Runs on awake and, so
    // that objects loaded inactive are checked too, for every renderer of a scene in its first frame.
    virtual void checkContent();
    // The frame's blend step; run by RenderWorld.
    void advanceBlend(float dt);

    void awake() override;
    void onDestroy() override;

protected:
    template <class T> static void describeMaterial(TypeBuilder<T>& t) { t.field("material", &Renderer::material); }

private:
    const Material* lookUp(std::string_view name, const char* call);
    void stopBlend();

    Material look_;
    std::string reported_;  // the unknown name already logged, so a scene check and awake log it once
    Material blendFrom_;
    Material blendTarget_;
    float blendSeconds_ = 0.0f;
    float blendElapsed_ = 0.0f;
};

}  // namespace engine
