/*
 * Owns the ImGui context, its SDL2 and OpenGL3 backends, and a font atlas that grows with the
 * texts shown. noteText gathers code points in a set and raises a flag; beginFrame sees the flag,
 * has buildFonts bake the atlas again and then opens the frame, which endFrame renders. A rebuild
 * frees the earlier ImFont objects, so font pointers must be fetched again after beginFrame.
 */
#include "app/desktop/ui/ImGuiLayer.hpp"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui_internal.h>

#include "app/desktop/Platform.hpp"
#include "app/desktop/Window.hpp"
#include "engine/core/Log.hpp"

namespace desktop {

ImGuiLayer::ImGuiLayer(Window& window, std::filesystem::path fontFile) : fontFile_(std::move(fontFile)) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // No imgui.ini beside the game: nothing of the UI layout is the player's to save.
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 10.0f;
    style.FrameRounding = 8.0f;
    style.WindowBorderSize = 0.0f;

    // The error_code overload reports an unreadable path as false instead of throwing, so a bad
    // path leads to the fallback font.
    std::error_code error;
    fontFound_ = std::filesystem::is_regular_file(fontFile_, error);
    if (!fontFound_)
        engine::log::warning("font " + fontFile_.string() +
                             " is missing (install fonts-wqy-microhei); Chinese texts will show as '?'");
    // Punctuation that the game's texts mix into Chinese labels.
    for (ImWchar c : {0x3001, 0x3002, 0xFF01, 0xFF0C, 0xFF1A, 0xFF1F, 0x2605, 0x2606}) glyphs_.insert(c);
    buildFonts();

    // Both backends keep their state in the current ImGui context, so it has to exist before they
    // start.
    ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.glContext());
    ImGui_ImplOpenGL3_Init(platform::kImGuiGlslVersion);
}

// Shutdown runs in reverse: the backends need the ImGui context, and the OpenGL one deletes GL
// objects, so the window and its GL context must still be alive here.
ImGuiLayer::~ImGuiLayer() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiLayer::processEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

bool ImGuiLayer::wantsPointer() const { return ImGui::GetIO().WantCaptureMouse; }

void ImGuiLayer::noteText(std::string_view utf8) {
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end) {
        unsigned int c = 0;
        int used = ImTextCharFromUtf8(&c, p, end);
        if (used <= 0) break;
        p += used;
        // ASCII is in the default ranges already, and code points above 0xFFFF do not fit a 16-bit
        // ImWchar. A character seen before leaves the flag alone, so repeated texts cost no
        // rebuild.
        if (c >= 0x80 && c <= 0xFFFF && glyphs_.insert(static_cast<ImWchar>(c)).second) glyphsChanged_ = true;
    }
}

void ImGuiLayer::buildFonts() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(atlas.GetGlyphRangesDefault());
    for (ImWchar c : glyphs_) builder.AddChar(c);
    // BuildRanges appends a zero-terminated list. Without the clear, the old list's zero would end
    // the reading before the new characters.
    ranges_.clear();
    builder.BuildRanges(&ranges_);

    if (fontFound_) {
        ImFontConfig config;
        // One horizontal sample keeps the atlas small; texts are drawn at whole pixels anyway.
        config.OversampleH = 1;
        config.OversampleV = 1;
        gameFont_ = atlas.AddFontFromFileTTF(fontFile_.c_str(), kGameFontPixels, &config, ranges_.Data);
        smallFont_ = atlas.AddFontFromFileTTF(fontFile_.c_str(), kSmallFontPixels, &config, ranges_.Data);
    }
    if (!gameFont_ || !smallFont_) {
        ImFontConfig config;
        config.SizePixels = kSmallFontPixels;
        smallFont_ = atlas.AddFontDefault(&config);
        config.SizePixels = kGameFontPixels;
        gameFont_ = atlas.AddFontDefault(&config);
    }
    // Clear freed the font this pointed to, so the default has to be set on each build.
    ImGui::GetIO().FontDefault = smallFont_;
    atlas.Build();
    glyphsChanged_ = false;
}

void ImGuiLayer::beginFrame() {
    if (glyphsChanged_) {
        buildFonts();
        // Before the first frame the backend has no texture yet and makes one in NewFrame.
        if (started_) {
            // The texture on the GPU still holds the previous atlas, whose glyph positions no
            // longer match the rebuilt fonts.
            ImGui_ImplOpenGL3_DestroyFontsTexture();
            ImGui_ImplOpenGL3_CreateFontsTexture();
        }
    }
    started_ = true;
    ImGui_ImplOpenGL3_NewFrame();
    // The SDL backend supplies the display size and elapsed time that ImGui::NewFrame reads, so it
    // goes first.
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void ImGuiLayer::endFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace desktop
