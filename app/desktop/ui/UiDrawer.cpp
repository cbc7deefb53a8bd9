/*
 * Walks the UI system's canvases in draw order and turns their components into ImGui draw
 * commands. For each canvas, draw sets up a Mapper that hides whether it lies flat on the screen
 * or stands in the world; drawElement then stacks image, slider, button tint and text through it.
 * Texts need an earlier step: noteTexts has to run before the ImGui layer begins its frame, or new
 * characters are not yet in the font when drawText uses it.
 */
#include "app/desktop/ui/UiDrawer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "app/desktop/ui/ImGuiLayer.hpp"
#include "app/desktop/ui/UiShapes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"

namespace desktop {

namespace {

ImU32 colourOf(const engine::Color& c, float alphaScale = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, std::clamp(c.a * alphaScale, 0.0f, 1.0f)});
}

// The weights add up to 1, so white gives 1 and black 0; drawText splits light from dark at 0.5.
float luminance(const engine::Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

}  // namespace

// Holds pointers to the caller's map, view and canvas, so it must not outlive the draw call that
// fills it in.
struct UiDrawer::Mapper {
    const ScreenMap* screen = nullptr;
    const CameraView* view = nullptr;
    const engine::Canvas* panel = nullptr;  // set for a world-space canvas
    float scale = 1.0f;                     // ImGui units per canvas pixel
    bool visible = true;

    // A null panel means canvas pixels are screen pixels. Otherwise the point goes through the
    // world and the camera, and the projected position is scaled to window units without a y flip,
    // unlike in toImGui.
    ImVec2 point(engine::Vec2 p) const {
        if (!panel) return screen->toImGui(p);
        ScreenPoint s = view->toScreen(toGlm(panel->panelToWorld(p)));
        return {screen->length(s.position.x), screen->length(s.position.y)};
    }
    // The rectangle's extent on screen; a panel seen at an angle gets the box around its corners.
    void rect(const engine::Rect& r, ImVec2& min, ImVec2& max) const {
        // All four corners are needed: once y is flipped or a panel is turned, r.min need not be
        // the top left on screen.
        ImVec2 a = point(r.min), b = point(r.max), c = point({r.min.x, r.max.y}), d = point({r.max.x, r.min.y});
        min = {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y})};
        max = {std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
    }
};

namespace {

// Shared by noteTexts and shownTexts, so the glyphs baked and the texts listed come from the same
// enabled Text components.
template <class Visit>
void forEachShownText(engine::Engine& engine, const Visit& visit) {
    auto* ui = engine.find<engine::UiSystem>();
    if (!ui) return;
    for (engine::Canvas* canvas : ui->canvases())
        ui->forEachInDrawOrder(*canvas, [&](engine::SceneObject& o, const engine::UiPlacement&) {
            if (auto* text = o.getComponent<engine::Text>(); text && text->enabled()) visit(text->text());
        });
}

}  // namespace

void UiDrawer::noteTexts(engine::Engine& engine) {
    forEachShownText(engine, [&](const std::string& text) { imgui_.noteText(text); });
}

std::vector<std::string> UiDrawer::shownTexts(engine::Engine& engine) {
    std::vector<std::string> texts;
    forEachShownText(engine, [&](const std::string& text) {
        if (!text.empty()) texts.push_back(text);
    });
    return texts;
}

UiStats UiDrawer::draw(engine::Engine& engine, const CameraView& view, const ScreenMap& screen, ImDrawList& list,
                       const engine::Vec2* pointer) {
    UiStats stats;
    auto* ui = engine.find<engine::UiSystem>();
    if (!ui) return stats;
    for (engine::Canvas* canvas : ui->canvases()) {
        Mapper map;
        map.screen = &screen;
        map.view = &view;
        if (canvas->worldSpace) {
            map.panel = canvas;
            engine::Vec2 centre = canvas->pixelSize() * 0.5f;
            // The centre stands for the whole panel: if it is not on screen, none of the panel's
            // elements are drawn.
            ScreenPoint at = view.toScreen(toGlm(canvas->panelToWorld(centre)));
            if (!at.onScreen()) continue;
            // Projects two points one canvas pixel apart and measures the gap, which gives the
            // size text needs at this distance. At the 0.02 limit an element 100 pixels wide would
            // cover about 2 units.
            ImVec2 a = map.point(centre), b = map.point(centre + engine::Vec2{1.0f, 0.0f});
            map.scale = std::hypot(b.x - a.x, b.y - a.y);
            if (map.scale < 0.02f) continue;  // too far away to read
            ++stats.worldPanels;
        } else {
            // On a screen with 2 drawable pixels per window unit this is 0.5.
            map.scale = screen.length(1.0f);
        }
        ui->forEachInDrawOrder(*canvas, [&](engine::SceneObject& o, const engine::UiPlacement& placement) {
            // Pointer highlights only make sense where touches land: screen canvases.
            drawElement(o, placement, map, list, stats, canvas->worldSpace ? nullptr : pointer);
        });
    }
    return stats;
}

// Draws one object's components from back to front. The tint comes after the image and slider so
// that it covers them, and the text comes last so that it stays readable on a pressed or disabled
// button.
void UiDrawer::drawElement(engine::SceneObject& object, const engine::UiPlacement& placement, const Mapper& map,
                           ImDrawList& list, UiStats& stats, const engine::Vec2* pointer) {
    engine::Rect rect = placement.pixelRect();
    auto* image = object.getComponent<engine::Image>();
    auto* button = object.getComponent<engine::Button>();
    if (image && image->enabled()) {
        drawImage(*image, rect, map, list);
        ++stats.images;
    } else if (button && button->enabled()) {
        // A button with no picture of its own still needs to look pressable.
        ImVec2 min, max;
        map.rect(rect, min, max);
        drawButtonFace(list, min, max, IM_COL32(255, 170, 40, 255));
    }
    if (auto* slider = object.getComponent<engine::Slider>(); slider && slider->enabled()) {
        drawSlider(*slider, rect, map, list);
        ++stats.sliders;
    }
    if (button && button->enabled()) {
        ImVec2 min, max;
        map.rect(rect, min, max);
        float rounding = std::min(max.x - min.x, max.y - min.y) * 0.2f;
        // Disabled wins over pressed. The pointer is tested against the unmapped rectangle, so it
        // must be in canvas pixels like rect, not in ImGui units.
        if (!button->interactable) list.AddRectFilled(min, max, IM_COL32(90, 90, 90, 120), rounding);
        else if (pointer && rect.contains(*pointer)) list.AddRectFilled(min, max, IM_COL32(0, 0, 0, 70), rounding);
        ++stats.buttons;
    }
    if (auto* text = object.getComponent<engine::Text>(); text && text->enabled() && !text->text().empty()) {
        drawText(*text, placement, map, list);
        ++stats.texts;
    }
}

// A partly filled image is drawn at full size under a clip for the straight fills, so its outline
// does not squeeze as the amount changes. Radial fills go to drawRadialFill instead.
void UiDrawer::drawImage(const engine::Image& image, const engine::Rect& rect, const Mapper& map, ImDrawList& list) {
    ImVec2 min, max;
    map.rect(rect, min, max);
    if (max.x - min.x < 0.5f || max.y - min.y < 0.5f || image.color.a <= 0.0f) return;
    ImU32 colour = colourOf(image.color);
    SpriteShape shape = spriteShape(image.sprite);
    float fill = image.fillAmount();
    if (fill >= 1.0f) {
        drawSprite(list, shape, min, max, colour);
        return;
    }
    if (fill <= 0.0f) return;
    engine::FillOrigin origin = image.effectiveFillOrigin();
    switch (image.fillMethod) {
        case engine::FillMethod::Horizontal: {
            // A bar 200 wide at fill 0.25 shows 50 units: the left 50 by default, the right 50
            // with origin Right.
            float w = (max.x - min.x) * fill;
            ImVec2 a = min, b = max;
            if (origin == engine::FillOrigin::Right) a.x = max.x - w;
            else b.x = min.x + w;
            // The last argument intersects with the clip already in force, so a fill cannot draw
            // outside it.
            list.PushClipRect(a, b, true);
            drawSprite(list, shape, min, max, colour);
            list.PopClipRect();
            break;
        }
        case engine::FillMethod::Vertical: {
            // A column 40 high at 0.25 keeps 10 units.
            float h = (max.y - min.y) * fill;
            ImVec2 a = min, b = max;
            // ImGui's y runs down: a fill from the bottom keeps the lower part.
            if (origin == engine::FillOrigin::Top) b.y = min.y + h;
            else a.y = max.y - h;
            list.PushClipRect(a, b, true);
            drawSprite(list, shape, min, max, colour);
            list.PopClipRect();
            break;
        }
        case engine::FillMethod::Radial:
            drawRadialFill(list, shape, min, max, colour, fill, origin, image.fillClockwise);
            break;
    }
}

// Paints a dark track, a green part whose width follows the normalized value, and a light border
// on top of both. With a track 120 wide, a value of 0.5 fills 60.
void UiDrawer::drawSlider(const engine::Slider& slider, const engine::Rect& rect, const Mapper& map, ImDrawList& list) {
    ImVec2 min, max;
    map.rect(rect, min, max);
    float rounding = (max.y - min.y) * 0.5f;
    list.AddRectFilled(min, max, IM_COL32(30, 30, 40, 170), rounding);
    float t = slider.normalizedValue();
    if (t > 0.0f) {
        ImVec2 fillMax{min.x + (max.x - min.x) * t, max.y};
        list.AddRectFilled(min, fillMax, IM_COL32(120, 220, 90, 255), rounding);
    }
    list.AddRect(min, max, IM_COL32(255, 255, 255, 160), rounding, 0, 1.5f);
}

namespace {

// The text broken into lines that fit `width` at `size`: at the text's own "\n", then at spaces, or
// between any two characters of a long word (Chinese has no spaces).
std::vector<std::string_view> wrapLines(const engine::Text& text, ImFont& font, float size, float width) {
    // The pieces are views, not copies, so the characters they point to must stay in place until
    // the lines are drawn.
    std::vector<std::string_view> out;
    for (std::string_view line : text.lines()) {
        const char* p = line.data();
        const char* end = line.data() + line.size();
        // An empty line is kept so that a blank line still takes up height, and a box without
        // width turns wrapping off.
        if (p == end || width <= 0.0f) {
            out.push_back(line);
            continue;
        }
        while (p < end) {
            // ImGui wants the scale relative to the baked size: drawing at 20 from a font baked at
            // 40 passes 0.5.
            const char* cut = font.CalcWordWrapPositionA(size / font.FontSize, p, end, width);
            // Guarantees progress, or the loop would never end. For a three-byte Chinese
            // character, cut starts at p + 1 and the next loop moves it to p + 3.
            if (cut <= p) cut = p + 1;  // a character wider than the box still takes a line
            while (cut < end && (*cut & 0xC0) == 0x80) ++cut;  // never split a UTF-8 sequence
            std::string_view piece(p, static_cast<std::size_t>(cut - p));
            while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
            out.push_back(piece);
            p = cut;
            while (p < end && *p == ' ') ++p;
        }
    }
    return out;
}

}  // namespace

void UiDrawer::drawText(const engine::Text& text, const engine::UiPlacement& placement, const Mapper& map,
                        ImDrawList& list) {
    ImVec2 min, max;
    map.rect(placement.pixelRect(), min, max);
    // Fetched on each call because a font rebuild replaces the object.
    ImFont& font = *imgui_.gameFont();
    // The font size is in the element's units; placement.scale turns them into canvas pixels.
    float size = static_cast<float>(text.fontSize) * placement.scale.y * map.scale;
    // By now size is in ImGui units: font size 24 at placement scale 1 and map scale 0.5 gives 12.
    // Below 3 the text is skipped.
    if (size < 3.0f) return;
    const float width = max.x - min.x, height = max.y - min.y;
    // Wrap to the box; a text that is still too tall shrinks, as far as a still readable size.
    const float smallest = size * 0.6f;
    std::vector<std::string_view> lines = wrapLines(text, font, size, width);
    // Lines are wrapped again at each step, since smaller text may need fewer of them. Two lines
    // at size 40 need 88 units; in a box 60 high the limit is 63, so the size goes 36, 32.4, 29.16
    // and stops at 26.24, needing 57.7. At the smallest size the loop ends even if the text still
    // overflows.
    while (size > smallest && height > 0.0f && size * 1.1f * static_cast<float>(lines.size()) > height * 1.05f) {
        size = std::max(size * 0.9f, smallest);
        lines = wrapLines(text, font, size, width);
    }
    float lineHeight = size * 1.1f;
    float blockHeight = lineHeight * static_cast<float>(lines.size());

    using A = engine::TextAlignment;
    int column = 0, row = 0;  // 0 left/upper, 1 centre/middle, 2 right/lower
    switch (text.alignment) {
        case A::UpperLeft: column = 0, row = 0; break;
        case A::UpperCenter: column = 1, row = 0; break;
        case A::UpperRight: column = 2, row = 0; break;
        case A::MiddleLeft: column = 0, row = 1; break;
        case A::MiddleCenter: column = 1, row = 1; break;
        case A::MiddleRight: column = 2, row = 1; break;
        case A::LowerLeft: column = 0, row = 2; break;
        case A::LowerCenter: column = 1, row = 2; break;
        case A::LowerRight: column = 2, row = 2; break;
    }
    // The row multiplies half the spare height: with 40 to spare the block starts 0, 20 or 40
    // below the top. If the block is taller than the box the spare is negative, so middle text
    // sticks out equally at both ends.
    float y = min.y + (height - blockHeight) * 0.5f * static_cast<float>(row);
    ImU32 colour = colourOf(text.color);
    // Light text gets a dark drop shadow and dark text a light one, so labels read over the city.
    bool light = luminance(text.color) > 0.5f;
    // The shadow's alpha follows the text's, so both fade together.
    ImU32 shadow = light ? IM_COL32(0, 0, 0, static_cast<int>(150 * text.color.a)) : IM_COL32(255, 255, 255, static_cast<int>(90 * text.color.a));
    float offset = std::max(1.0f, size * 0.06f);
    for (std::string_view line : lines) {
        // The huge maximum and zero wrap width measure the line as it is, without breaking it
        // again.
        float w = font.CalcTextSizeA(size, 1e9f, 0.0f, line.data(), line.data() + line.size()).x;
        float x = min.x + (width - w) * 0.5f * static_cast<float>(column);
        // The shadow goes first so that the text lies on top of it.
        list.AddText(&font, size, {x + offset, y + offset}, shadow, line.data(), line.data() + line.size());
        list.AddText(&font, size, {x, y}, colour, line.data(), line.data() + line.size());
        y += lineHeight;
    }
}

}  // namespace desktop
