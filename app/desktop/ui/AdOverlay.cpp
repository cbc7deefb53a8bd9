/*
 * Shows the ad service's banners and its current full-screen ad as undecorated ImGui windows,
 * rebuilt each frame from the service's own state. The caller gets back the space taken, the
 * button positions and the presses; a press is just queued as a JSON input, so drawing does not
 * itself close or click the ad. Banners are drawn first, so their height and taps are reported
 * even when a full-screen ad follows.
 */
#include "app/desktop/ui/AdOverlay.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <imgui.h>

#include "app/desktop/ui/ImGuiLayer.hpp"
#include "engine/core/Color.hpp"
#include "engine/services/LocalAdService.hpp"

namespace desktop {

namespace {

// Without NoSavedSettings ImGui would store the places of these windows in its settings, though
// they are set anew each frame. NoFocusOnAppearing keeps a new ad from taking the focus as it
// appears.
constexpr ImGuiWindowFlags kOverlayFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                           ImGuiWindowFlags_NoNav;

// Player-facing, so in both languages like the rest of the HUD.
constexpr const char* kRewardedTitle = "奖励视频 Rewarded video";
constexpr const char* kAdTitle = "广告 Advertisement";
// Both languages show the same count, so this text and kEndsIn have two %d each, and draw passes
// seconds twice. A changed text must keep its placeholders in step with those arguments.
constexpr const char* kRewardIn = "%d 秒后获得奖励，现在关闭没有奖励。\nReward in %d s. Closing now gives no reward.";
constexpr const char* kEndsIn = "%d 秒后结束 Ad ends in %d s";
constexpr const char* kClose = "关闭 Close  X";
constexpr const char* kLearnMore = "了解更多 Learn more";
constexpr const char* kBannerLoaded = "广告 Ad  |  示例横幅，点击了解更多 Sample banner: tap to learn more";
constexpr const char* kBannerLoading = "广告 Ad  |  加载中 loading...";

// Left, centre and right make no difference, as a strip spans the full width; positions not listed
// here go to the top.
bool bottomBanner(engine::BannerPosition p) {
    using P = engine::BannerPosition;
    return p == P::BottomLeft || p == P::BottomCenter || p == P::BottomRight;
}

}  // namespace

AdOverlay::AdOverlay(ImGuiLayer& imgui) : imgui_(imgui) {
    // A text added above needs an entry here too, or its characters may be missing from the font.
    for (const char* text : {kRewardedTitle, kAdTitle, kRewardIn, kEndsIn, kClose, kLearnMore, kBannerLoaded, kBannerLoading})
        imgui_.noteText(text);
}

AdOverlayState AdOverlay::draw(engine::LocalAdService& ads, float width, float height) {
    AdOverlayState state;
    drawBanners(ads, width, height, state);

    const auto& showing = ads.showingAd();
    // With no ad, fullScreen stays false and the button corners stay at zero.
    if (!showing) return state;
    state.fullScreen = true;
    const auto& ad = *showing;

    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({width, height});
    // Begin reads the background and rounding, so both are pushed before it. They are popped after
    // End, or they would carry over into later windows.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(18, 22, 38, 250));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::Begin("##fullscreen-ad", nullptr, kOverlayFlags);
    ImDrawList& list = *ImGui::GetWindowDrawList();

    // The "video": a slowly turning colour field, so the player sees the ad running.
    float t = static_cast<float>(ad.duration - ad.secondsLeft);
    ImVec2 top{width * 0.08f, height * 0.2f}, bottom{width * 0.92f, height * 0.62f};
    ImU32 a = ImGui::ColorConvertFloat4ToU32({0.3f + 0.2f * std::sin(t), 0.45f, 0.85f, 1.0f});
    ImU32 b = ImGui::ColorConvertFloat4ToU32({0.95f, 0.5f + 0.2f * std::cos(t * 0.7f), 0.3f, 1.0f});
    // The colours go round the corners from the top left, so a, b, a, b puts equal ones diagonally
    // opposite.
    list.AddRectFilledMultiColor(top, bottom, a, b, a, b);
    ImFont* big = imgui_.gameFont();
    const char* title = ad.rewarded() ? kRewardedTitle : kAdTitle;
    // Measured at the same 0.8 scale at which it is drawn, or the title would sit off centre.
    ImVec2 size = big->CalcTextSizeA(big->FontSize * 0.8f, 1e9f, 0, title);
    list.AddText(big, big->FontSize * 0.8f, {(width - size.x) * 0.5f, (top.y + bottom.y - size.y) * 0.5f},
                 IM_COL32_WHITE, title);

    // Countdown and progress under the video.
    float progress = ad.duration > 0 ? static_cast<float>(1.0 - ad.secondsLeft / ad.duration) : 1.0f;
    ImGui::SetCursorPos({top.x, bottom.y + 16});
    // ProgressBar takes its fill from the histogram colour.
    ImGui::PushStyleColor(ImGuiCol_PlotHistogram, IM_COL32(255, 200, 60, 255));
    ImGui::ProgressBar(std::clamp(progress, 0.0f, 1.0f), {bottom.x - top.x, 10}, "");
    ImGui::PopStyleColor();
    ImGui::SetCursorPosX(top.x);
    // Rounding up keeps the count from reaching 0 early: 4.2 seconds left reads 5. A negative
    // remainder reads 0.
    int seconds = static_cast<int>(std::ceil(std::max(ad.secondsLeft, 0.0)));
    if (ad.rewarded())
        ImGui::TextWrapped(kRewardIn, seconds, seconds);
    else
        ImGui::Text(kEndsIn, seconds, seconds);

    // Close in the top-right corner, as every phone ad has it.
    const ImVec2 closeSize{132, 36}, learnSize{200, 40};
    ImGui::SetCursorPos({width - closeSize.x - 16, 16});
    ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(60, 60, 70, 230));
    // Taken before the button, because drawing it moves the cursor on.
    state.closeMin = ImGui::GetCursorScreenPos();
    if (ImGui::Button(kClose, closeSize)) state.inputs.push_back({"ad", "close"});
    state.closeMax = {state.closeMin.x + closeSize.x, state.closeMin.y + closeSize.y};
    ImGui::PopStyleColor();
    ImGui::SetCursorPos({(width - learnSize.x) * 0.5f, bottom.y + 80});
    state.learnMoreMin = ImGui::GetCursorScreenPos();
    if (ImGui::Button(kLearnMore, learnSize)) state.inputs.push_back({"ad", "click"});
    state.learnMoreMax = {state.learnMoreMin.x + learnSize.x, state.learnMoreMin.y + learnSize.y};

    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    return state;
}

ImU32 bannerTextColour(const engine::Color& strip) {
    // Weighted by how bright each channel looks: pure green gives 0.59 and dark text, pure red 0.3
    // and light text.
    const float luminance = 0.3f * strip.r + 0.59f * strip.g + 0.11f * strip.b;
    return luminance < 0.5f ? IM_COL32(240, 240, 245, 255) : IM_COL32(40, 40, 50, 255);
}

void AdOverlay::drawBanners(engine::LocalAdService& ads, float width, float height, AdOverlayState& state) {
    for (const auto& banner : ads.banners()) {
        if (!banner.shown) continue;
        const float bannerHeight = 50.0f;  // the standard phone banner
        bool bottom = bottomBanner(banner.position);
        ImGui::SetNextWindowPos({0, bottom ? height - bannerHeight : 0});
        ImGui::SetNextWindowSize({width, bannerHeight});
        const engine::Color& bg = banner.background;
        // The strip is made opaque: a background with alpha above 0 keeps its colour at full
        // strength, and one with alpha 0 is replaced by light grey.
        const engine::Color strip =
            bg.a > 0 ? engine::Color{bg.r, bg.g, bg.b, 1.0f} : engine::Color{0.96f, 0.96f, 0.96f, 1.0f};
        ImU32 colour = ImGui::ColorConvertFloat4ToU32({strip.r, strip.g, strip.b, 1.0f});
        ImGui::PushStyleColor(ImGuiCol_WindowBg, colour);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
        // The ad unit ID in the name gives banners of different units their own windows.
        std::string id = "##banner-" + banner.adUnitId;
        ImGui::Begin(id.c_str(), nullptr, kOverlayFlags);
        ImGui::PushStyleColor(ImGuiCol_Text, bannerTextColour(strip));
        ImGui::SetCursorPos({12, 16});
        ImGui::TextUnformatted(banner.loaded ? kBannerLoaded : kBannerLoading);
        ImGui::PopStyleColor();
        // The whole strip is the ad: a tap anywhere on it is a click.
        ImGui::SetCursorPos({0, 0});
        // The button lies over the text already drawn. It is tested before loaded, so it exists
        // and takes the press while the ad is loading, but no input is sent then.
        if (ImGui::InvisibleButton((id + "-tap").c_str(), {width, bannerHeight}) && banner.loaded)
            state.inputs.push_back({"banner", banner.adUnitId});
        ImGui::End();
        ImGui::PopStyleVar();
        ImGui::PopStyleColor();
        // A top strip leaves this at 0. The height is set, not added, because bottom banners share
        // the same place: two still give 50.
        if (bottom) state.bannerHeight = static_cast<int>(bannerHeight);
    }
}

}  // namespace desktop
