// Hands out the engine's finger ids to whatever presses: the mouse and each SDL touch get the lowest
// id not in use, as a phone numbers its fingers, so the first finger down is always finger 0.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace desktop {

class FingerMap {
public:
    using Source = std::int64_t;  // the mouse, or an SDL touch device and finger
    static constexpr Source kMouse = -1;

    // The id for a new press; a source that is already down keeps its id.
    int press(Source source);
    std::optional<int> find(Source source) const;
    // Frees the id; returns it, or nothing when the source was not down.
    std::optional<int> release(Source source);
    // Every source that is down with its id, in press order (for releasing all on focus loss).
    const std::vector<std::pair<Source, int>>& down() const { return down_; }

private:
    std::vector<std::pair<Source, int>> down_;
};

}  // namespace desktop
