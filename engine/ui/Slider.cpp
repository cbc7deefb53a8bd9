/*
 * Holds a value between two limits, with the minimum never meant to exceed the maximum. setRange
 * and awake settle the limits before they touch the value, because std::clamp requires ordered
 * bounds. The setters serve code, and awake does the same for values loaded from a scene.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

void Slider::setValue(float value) {
    // NaN would pass through the clamp unchanged, so it is replaced first.
    if (std::isnan(value)) {
        log::error(where() + ": value set to NaN; the minimum used");
        value = minValue_;
    }
    value_ = std::clamp(value, minValue_, maxValue_);
}

void Slider::setRange(float minValue, float maxValue) {
    if (std::isnan(minValue) || std::isnan(maxValue) || minValue > maxValue) {
        log::error(where() + ": range " + std::to_string(minValue) + ".." + std::to_string(maxValue) +
                   " is not a range; the minimum used for both ends");
        // Replaced before it is copied to the maximum: (NaN, 3) becomes 0..0, while (5, 2) becomes
        // 5..5.
        if (std::isnan(minValue)) minValue = 0.0f;
        maxValue = minValue;
    }
    minValue_ = minValue;
    maxValue_ = maxValue;
    // The old value is not remembered: 8 cut to 5 by a narrower range stays 5 when the range
    // widens again.
    value_ = std::clamp(value_, minValue_, maxValue_);
}

float Slider::normalizedValue() const {
    // A value of 3 in 2..6 gives 0.25. The comparison also prevents a division by zero when both
    // ends are equal.
    return maxValue_ > minValue_ ? (value_ - minValue_) / (maxValue_ - minValue_) : 0.0f;
}

void Slider::awake() {
    UiElement::awake();
    if (std::isnan(minValue_) || std::isnan(maxValue_) || minValue_ > maxValue_) {
        log::warning(where() + ": minValue " + std::to_string(minValue_) + " is above maxValue " +
                     std::to_string(maxValue_) + "; maxValue set to minValue");
        if (std::isnan(minValue_)) minValue_ = 0.0f;
        maxValue_ = minValue_;
    }
    // The negated test is also true for a NaN value, which then becomes the minimum.
    if (!(value_ >= minValue_ && value_ <= maxValue_)) {
        log::warning(where() + ": value " + std::to_string(value_) + " is outside " + std::to_string(minValue_) +
                     ".." + std::to_string(maxValue_) + "; clamped");
        value_ = std::isnan(value_) ? minValue_ : std::clamp(value_, minValue_, maxValue_);
    }
}

void Slider::describe(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue_)
        .field("maxValue", &Slider::maxValue_)
        .field("value", &Slider::value_)
        .field("raycastTarget", &Slider::raycastTarget);
}

}  // namespace engine
