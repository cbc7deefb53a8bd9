// Dear ImGui on the game's window: the SDL2 and OpenGL3 backends, and the fonts with every glyph the
// scene's texts use, so Chinese labels ("需要更多钱", "满级") read as well as English ones.
#pragma once

#include <filesystem>
#include <set>
#include <string_view>

#include <imgui.h>

union SDL_Event;

namespace desktop {

class Window;

class ImGuiLayer {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static constexpr float kGameFontPixels = 40.0f;   // texts scale down from here, so they stay sharp
    static constexpr float kSmallFontPixels = 18.0f;  // overlays and menus

    // A missing font file falls back to ImGui's own font (Latin only) with a warning.
    ImGuiLayer(Window& window, std::filesystem::path fontFile = kDefaultFont);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Lets ImGui see the event (its own widgets: pause menu, ad close button).
    void processEvent(const SDL_Event& event);
    // True while the pointer is over one of ImGui's own windows, so the game should not get the press.
    bool wantsPointer() const;

    // Records the characters of a text about to be drawn; unseen ones are baked before the next frame.
    void noteText(std::string_view utf8);
    // Rebuilds the font atlas when new characters were noted, then starts the ImGui frame.
    void beginFrame();
    void endFrame();

    ImFont* gameFont() const { return gameFont_; }
    ImFont* smallFont() const { return smallFont_; }
    bool hasCjkFont() const { return fontFound_; }
    // Characters baked in the atlas beyond the basic Latin set.
    std::size_t extraGlyphs() const { return glyphs_.size(); }

private:
    void buildFonts();

    std::filesystem::path fontFile_;
    bool fontFound_ = false;
    std::set<ImWchar> glyphs_;
    bool glyphsChanged_ = false;
    bool started_ = false;
    ImVector<ImWchar> ranges_;  // must outlive the atlas build
    ImFont* gameFont_ = nullptr;
    ImFont* smallFont_ = nullptr;
};

}  // namespace desktop
