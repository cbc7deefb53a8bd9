// A slider the game sets from code (the wave progress bar): a value kept inside its range. It catches
// touches like any raycast target, so a touch on it does not steer the joystick.
#pragma once

#include "engine/core/TypeBuilder.hpp"
#include "engine/ui/UiElement.hpp"

namespace engine {

class Slider : public UiElement {
public:
    Slider() : UiElement("Slider", true) {}

    float value() const { return value_; }
    // Clamped to [minValue, maxValue] on every set; NaN is logged naming the object and taken as minValue.
    void setValue(float value);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    // A minimum above the maximum is logged and the maximum taken as the minimum; the value is re-clamped.
    void setRange(float minValue, float maxValue);
    // The value's place in the range, 0..1 (0 for an empty range).
    float normalizedValue() const;

    // Checks a scene's range and clamps its value, warning once naming the object.
    void awake() override;

    static void describe(TypeBuilder<Slider>& t);

private:
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace engine
