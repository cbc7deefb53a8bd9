/*
 * Picks the content root: a non-empty environment variable wins unchecked, then a folder search,
 * then the fallback.
 */
#include "engine/core/Content.hpp"

#include <cstdlib>

namespace engine {

Content Content::locate(const std::string& fallback) {
    if (const char* env = std::getenv("PRECINCT_CONTENT_DIR"); env && *env) return Content{env};
    std::error_code ec;
    for (auto dir = std::filesystem::current_path(ec); !ec && !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::is_directory(dir / "content" / "scenes", ec)) return Content{dir / "content"};
        // A root directory is its own parent, so dir would never become empty.
        if (dir == dir.parent_path()) break;
    }
    return Content{fallback};
}

}  // namespace engine
