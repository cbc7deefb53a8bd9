/*
 * Turns the canvas settings and the current screen size into the root placement from which UiRect
 * works out everything below. Nothing is cached: scale and size are computed from the Screen on
 * each call, so a resize shows at the next query. awake repairs the designer values first, and
 * enabling or disabling then adds the canvas to the UiSystem or removes it.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Screen.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

namespace {
constexpr Vec2 kDefaultReference{540.0f, 960.0f};
constexpr float kDefaultPixelsPerUnit = 100.0f;
}  // namespace

float Canvas::scaleFactor() const {
    if (worldSpace) return 1.0f;
    // Without an installed Screen a default one stands in, so the size check below decides what
    // happens.
    Screen screen = engine().find<Screen>() ? engine().get<Screen>() : Screen{};
    if (screen.width <= 0 || screen.height <= 0 || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
        if (!warnedScreen_) {
            warnedScreen_ = true;
            log::warning("Canvas on " + object().path() + ": screen " + std::to_string(screen.width) + "x" +
                         std::to_string(screen.height) + " or reference resolution is not positive; scale 1 used");
        }
        return 1.0f;
    }
    // Blending in log space keeps the scale symmetric: twice as wide and half as tall cancel out.
    float logWidth = std::log2(static_cast<float>(screen.width) / referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(screen.height) / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // At match 0 only the width counts, at 1 only the height. A 1080x960 screen with a 540x960
    // reference has logs 1 and 0, so match 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::size() const {
    if (worldSpace) return worldSize * std::max(pixelsPerUnit, 0.0f);
    // A 1080x2400 screen at scale 2 is 540x1200 units: the layout gains height instead of being
    // stretched.
    return pixelSize() / scaleFactor();
}

Vec2 Canvas::pixelSize() const {
    // No endless recursion: size() calls back here only for a screen-space canvas.
    if (worldSpace) return size();
    Screen screen = engine().find<Screen>() ? engine().get<Screen>() : Screen{};
    return {static_cast<float>(std::max(screen.width, 0)), static_cast<float>(std::max(screen.height, 0))};
}

float Canvas::horizontalScale() const {
    if (!worldSpace) return scaleFactor();
    // An object scaled to 0.5 with 100 pixels per unit gives 0.005 world units per canvas unit.
    return pixelsPerUnit > 0.0f ? object().lossyScale().x / pixelsPerUnit : 0.0f;
}

UiPlacement Canvas::placement() const {
    Vec2 half = size() * 0.5f;
    float scale = scaleFactor();
    // With a 1080x1920 screen at scale 2 the origin is (540, 960) and the rectangle runs from
    // (-270, -480) to (270, 480), which maps back to exactly the whole screen.
    return UiPlacement{pixelSize() * 0.5f, {scale, scale}, Rect{-half, half}};
}

Vec3 Canvas::panelToWorld(Vec2 panelPixel) const {
    float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : kDefaultPixelsPerUnit;
    // On a 1x1 panel with 100 pixels per unit, pixel (0, 0) becomes local (-0.5, -0.5) and pixel
    // (50, 50) the object's own position.
    return object().transformPoint({panelPixel.x / ppu - worldSize.x * 0.5f, panelPixel.y / ppu - worldSize.y * 0.5f, 0.0f});
}

void Canvas::awake() {
    std::string where = "Canvas on " + object().path();
    // NaN fails both comparisons, so it needs its own test.
    if (matchWidthOrHeight < 0.0f || matchWidthOrHeight > 1.0f || std::isnan(matchWidthOrHeight)) {
        log::warning(where + ": matchWidthOrHeight " + std::to_string(matchWidthOrHeight) + " is outside 0..1; clamped");
        matchWidthOrHeight = std::isnan(matchWidthOrHeight) ? 0.0f : std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    }
    // Written as a negated "greater than" so that NaN is caught too; the checks below do the same.
    if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f)) {
        log::warning(where + ": referenceResolution must be positive; 540x960 used");
        referenceResolution = kDefaultReference;
    }
    if (!(pixelsPerUnit > 0.0f)) {
        log::warning(where + ": pixelsPerUnit must be positive; 100 used");
        pixelsPerUnit = kDefaultPixelsPerUnit;
    }
    if (!(worldSize.x >= 0.0f && worldSize.y >= 0.0f)) {
        log::warning(where + ": worldSize must not be negative; 1x1 used");
        worldSize = {1.0f, 1.0f};
    }
}

void Canvas::onEnable() {
    if (auto* ui = engine().find<UiSystem>()) {
        ui->addCanvas(*this);
    } else if (!warnedNoUi_) {
        // Enabling can happen many times, so the flag limits this to one warning per canvas.
        warnedNoUi_ = true;
        log::warning("Canvas on " + object().path() + ": the UI is not installed (installUi), so it catches no touches");
    }
}

void Canvas::onDisable() {
    if (auto* ui = engine().find<UiSystem>()) ui->removeCanvas(*this);
}

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("worldSpace", &Canvas::worldSpace)
        .field("sortOrder", &Canvas::sortOrder)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("worldSize", &Canvas::worldSize)
        .field("pixelsPerUnit", &Canvas::pixelsPerUnit);
}

}  // namespace engine
