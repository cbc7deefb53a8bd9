/*
 * Stores a label's bytes, checks their encoding and splits them into lines. Both setText and awake
 * run the check, since scene text reaches the field without passing through setText. Invalid text
 * only causes a warning and stays as it is.
 */
#include "engine/ui/Text.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

// Decodes one character per round and rejects the text at the first fault; empty input is valid.
// The bytes E4 BD A0 start with 4, then become 0x13D and finally 0x4F60, which is above the
// three-byte minimum of 0x800.
bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t extra = 0;
        char32_t code = 0;
        char32_t lowest = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
            lowest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
            lowest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
            lowest = 0x10000;
        } else {
            // A continuation byte with no lead (0x80 to 0xBF) or a lead of 0xF8 and above.
            return false;
        }
        // i + extra is the index of the character's last byte, so this stops a cut-off character
        // from being read past the end.
        if (i + extra >= bytes.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The bytes C0 80 decode to 0, below the two-byte minimum of 0x80, and so count as
        // overlong.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

void Text::setText(std::string text) {
    text_ = std::move(text);
    checkEncoding();
}

void Text::checkEncoding() const {
    if (!isValidUtf8(text_)) log::warning(where() + ": text is not valid UTF-8 and will show garbled");
}

// The views point into text_, so they must not be used after the next setText or after the label
// is gone. "a\n" gives two lines, the second empty.
std::vector<std::string_view> Text::lines() const {
    std::vector<std::string_view> out;
    std::string_view rest = text_;
    for (std::size_t cut; (cut = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(cut + 1))
        out.push_back(rest.substr(0, cut));
    out.push_back(rest);
    return out;
}

void Text::awake() {
    UiElement::awake();
    checkEncoding();
    if (fontSize < 1) {
        log::warning(where() + ": fontSize " + std::to_string(fontSize) + " is below 1; 1 used");
        fontSize = 1;
    }
}

void Text::describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text_)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("raycastTarget", &Text::raycastTarget);
}

}  // namespace engine
