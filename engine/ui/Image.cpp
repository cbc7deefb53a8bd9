/*
 * Keeps a fill bar's amount and origin usable for drawing. Code changes the amount through
 * setFillAmount, while scene values arrive through the described fields and are corrected in
 * awake. The origin is not rewritten: effectiveFillOrigin works it out from the current method on
 * each call.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

void Image::setFillAmount(float amount) {
    // Must come before the clamp: every comparison with NaN is false, so std::clamp would hand it
    // back unchanged.
    if (std::isnan(amount)) {
        log::error(where() + ": fill amount set to NaN; 0 used");
        amount = 0.0f;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

FillOrigin Image::effectiveFillOrigin() const {
    FillOrigin fallback = fillMethod == FillMethod::Horizontal ? FillOrigin::Left
                          : fillMethod == FillMethod::Vertical ? FillOrigin::Bottom
                                                               : FillOrigin::Top;
    if (fillOrigin == FillOrigin::Default) return fallback;
    // Default has already returned above, so a radial fill accepts whatever is left.
    bool suits = fillMethod == FillMethod::Radial ||
                 (fillMethod == FillMethod::Horizontal && (fillOrigin == FillOrigin::Left || fillOrigin == FillOrigin::Right)) ||
                 (fillMethod == FillMethod::Vertical && (fillOrigin == FillOrigin::Bottom || fillOrigin == FillOrigin::Top));
    if (suits) return fillOrigin;
    // One warning per image, even if a different unsuitable origin is set later.
    if (!warnedOrigin_) {
        warnedOrigin_ = true;
        log::warning(where() + ": a " + nameOf(fillMethod) + " fill cannot start at the " + nameOf(fillOrigin) +
                     "; it starts at the " + nameOf(fallback));
    }
    return fallback;
}

void Image::awake() {
    UiElement::awake();
    if (!(fillAmount_ >= 0.0f && fillAmount_ <= 1.0f)) {
        log::warning(where() + ": fillAmount " + std::to_string(fillAmount_) + " is outside 0..1; clamped");
        fillAmount_ = std::isnan(fillAmount_) ? 0.0f : std::clamp(fillAmount_, 0.0f, 1.0f);
    }
    // Called only for its warning, so a bad origin in the scene is reported at load rather than at
    // the first draw.
    effectiveFillOrigin();
}

void Image::describe(TypeBuilder<Image>& t) {
    t.field("color", &Image::color)
        .field("sprite", &Image::sprite)
        .field("fillAmount", &Image::fillAmount_)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("raycastTarget", &Image::raycastTarget);
}

}  // namespace engine
