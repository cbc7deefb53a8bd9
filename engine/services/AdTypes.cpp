/*
 * Gives the ad enums their text names. Formats and errors map one way through switches; banner
 * positions share one table that is searched from either side.
 */
#include "engine/services/AdTypes.hpp"

#include <array>
#include <utility>

namespace engine {

const char* toString(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Banner: return "banner";
        case AdFormat::MediumRectangle: return "medium_rectangle";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "?";
}

const char* toString(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::NoFill: return "no_fill";
        case AdErrorCode::NotInitialized: return "not_initialized";
        case AdErrorCode::NotReady: return "not_ready";
        case AdErrorCode::AlreadyShowing: return "already_showing";
        case AdErrorCode::DisplayFailed: return "display_failed";
    }
    return "?";
}

namespace {

// Both directions of the position mapping read this table, so a new position needs a row here and
// a larger array size, or it prints as "?".
constexpr std::array<std::pair<BannerPosition, const char*>, 9> kPositionNames{{
    {BannerPosition::TopLeft, "top_left"},
    {BannerPosition::TopCenter, "top_center"},
    {BannerPosition::TopRight, "top_right"},
    {BannerPosition::Centered, "centered"},
    {BannerPosition::CenterLeft, "center_left"},
    {BannerPosition::CenterRight, "center_right"},
    {BannerPosition::BottomLeft, "bottom_left"},
    {BannerPosition::BottomCenter, "bottom_center"},
    {BannerPosition::BottomRight, "bottom_right"},
}};

}  // namespace

const char* toString(BannerPosition position) {
    for (const auto& [value, name] : kPositionNames) {
        if (value == position) return name;
    }
    return "?";
}

// Matches the whole name, case included: "bottom_center" gives BottomCenter, while "Bottom_Center"
// gives nullopt and leaves the fallback to the caller.
std::optional<BannerPosition> bannerPositionFromString(std::string_view name) {
    for (const auto& [value, text] : kPositionNames) {
        if (name == text) return value;
    }
    return std::nullopt;
}

}  // namespace engine
