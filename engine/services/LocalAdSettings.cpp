/*
 * Converts the viewer policy to and from its settings text; both functions must keep the same
 * spellings, and an unknown name gives nullopt instead of a default policy.
 */
#include "engine/services/LocalAdSettings.hpp"

namespace engine {

const char* toString(ViewerPolicy policy) {
    switch (policy) {
        case ViewerPolicy::WatchToEnd: return "watch_to_end";
        case ViewerPolicy::CloseEarly: return "close_early";
    }
    return "?";
}

std::optional<ViewerPolicy> viewerPolicyFromString(std::string_view name) {
    if (name == "watch_to_end") return ViewerPolicy::WatchToEnd;
    if (name == "close_early") return ViewerPolicy::CloseEarly;
    return std::nullopt;
}

}  // namespace engine
