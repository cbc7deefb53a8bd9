// One line of the "ad requests and shows" trace: a request, show, reward, revenue or banner change of
// the local ad service, as the headless runner prints it.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/services/AdTypes.hpp"

namespace engine {

struct AdTraceEntry {
    // "initialized", "load_request", "loaded", "load_failed", "show", "displayed", "display_failed",
    // "reward", "hidden", "clicked", "revenue", "banner_create", "banner_show", "banner_hide",
    // "banner_destroy".
    std::string event;
    std::optional<AdFormat> format;  // none for "initialized"
    std::string placement;
    std::string detail;  // "ignored" for a redundant load request, "watched"/"closed_early" on hidden, a position
    std::optional<AdErrorCode> error;
    std::optional<double> revenue;
    std::string network;

    // {"type":"ad","event":...} plus the fields that are set; the trace's writer adds the game clock as
    // on every other line. The format tells which unit it was, so the ad-unit id is left out.
    nlohmann::ordered_json toJson() const;
};

}  // namespace engine
