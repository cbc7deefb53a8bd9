// A picture or a plain coloured rectangle; with a fill amount below 1 it is a fill bar (health, rank,
// loading), drawn filled from its origin. The component's enabled flag shows and hides it.
#pragma once

#include <string>

#include "engine/core/Color.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/ui/NamedEnum.hpp"
#include "engine/ui/UiElement.hpp"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial };
// Where the fill starts. Horizontal fills start left or right, vertical ones bottom or top, radial ones
// at any of the four; Default is left, bottom and top respectively.
enum class FillOrigin { Default, Left, Right, Bottom, Top };

template <> struct EnumNames<FillMethod> {
    static constexpr std::array<std::pair<FillMethod, const char*>, 3> table{{
        {FillMethod::Horizontal, "horizontal"}, {FillMethod::Vertical, "vertical"}, {FillMethod::Radial, "radial"},
    }};
};
template <> struct EnumNames<FillOrigin> {
    static constexpr std::array<std::pair<FillOrigin, const char*>, 5> table{{
        {FillOrigin::Default, "default"}, {FillOrigin::Left, "left"}, {FillOrigin::Right, "right"},
        {FillOrigin::Bottom, "bottom"}, {FillOrigin::Top, "top"},
    }};
};

class Image : public UiElement {
public:
    Image() : UiElement("Image", true) {}

    Color color = Color::white();
    std::string sprite;  // a picture or shape name for the desktop ("circle"); empty: a plain rectangle
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Default;
    bool fillClockwise = true;  // radial fills only

    // 0..1, a float: health and heal steps of 0.02 add up exactly as the game counts them.
    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1] on every set, so a heal past full stays full and a hit past empty stays empty.
    // NaN is a programming error: logged naming the object, and taken as 0.
    void setFillAmount(float amount);
    // The origin the desktop fills from, Default resolved; an origin that does not suit the method
    // (a horizontal fill from the top) is warned about once and replaced by the method's default.
    FillOrigin effectiveFillOrigin() const;

    // Clamps a scene's fill amount, warning once naming the object.
    void awake() override;

    static void describe(TypeBuilder<Image>& t);

private:
    float fillAmount_ = 1.0f;
    mutable bool warnedOrigin_ = false;
};

}  // namespace engine
