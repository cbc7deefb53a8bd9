// A text label: UTF-8 (Chinese and English), "\n" breaks lines, drawn by the desktop in its rectangle.
// Labels do not catch touches unless raycastTarget is set, so a caption never blocks the joystick.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/ui/NamedEnum.hpp"
#include "engine/ui/UiElement.hpp"

namespace engine {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

template <> struct EnumNames<TextAlignment> {
    static constexpr std::array<std::pair<TextAlignment, const char*>, 9> table{{
        {TextAlignment::UpperLeft, "upperLeft"},     {TextAlignment::UpperCenter, "upperCenter"},
        {TextAlignment::UpperRight, "upperRight"},   {TextAlignment::MiddleLeft, "middleLeft"},
        {TextAlignment::MiddleCenter, "middleCenter"}, {TextAlignment::MiddleRight, "middleRight"},
        {TextAlignment::LowerLeft, "lowerLeft"},     {TextAlignment::LowerCenter, "lowerCenter"},
        {TextAlignment::LowerRight, "lowerRight"},
    }};
};

class Text : public UiElement {
public:
    Text() : UiElement("Text", false) {}

    int fontSize = 14;  // canvas units; at least 1
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::UpperLeft;

    const std::string& text() const { return text_; }
    // Keeps the bytes exactly as given. Text that is not valid UTF-8 is kept too, with a warning naming
    // the object, because the desktop would show it garbled.
    void setText(std::string text);
    // The text split at each "\n" (an empty text is one empty line).
    std::vector<std::string_view> lines() const;

    // Checks the scene's values: the text's encoding and a positive font size.
    void awake() override;

    static void describe(TypeBuilder<Text>& t);

private:
    void checkEncoding() const;
    std::string text_;
};

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

}  // namespace engine
