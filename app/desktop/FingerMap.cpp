/*
 * Keeps the presses that are down as pairs of source and id in press order, giving out the lowest
 * free id and freeing it on release.
 */
#include "app/desktop/FingerMap.hpp"

#include <algorithm>

namespace desktop {

int FingerMap::press(Source source) {
    if (auto id = find(source)) return *id;
    // With ids 0 and 2 in use, the search stops at 1.
    int id = 0;
    while (std::any_of(down_.begin(), down_.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
    down_.emplace_back(source, id);
    return id;
}

std::optional<int> FingerMap::find(Source source) const {
    for (const auto& [s, id] : down_)
        if (s == source) return id;
    return std::nullopt;
}

std::optional<int> FingerMap::release(Source source) {
    auto it = std::find_if(down_.begin(), down_.end(), [source](const auto& entry) { return entry.first == source; });
    if (it == down_.end()) return std::nullopt;
    int id = it->second;
    down_.erase(it);
    return id;
}

}  // namespace desktop
