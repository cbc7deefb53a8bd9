// Where the game's content files live (scenes, prefabs, animators, config); provided by the app.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

struct Content {
    std::filesystem::path root;

    std::filesystem::path scenes() const { return root / "scenes"; }
    std::filesystem::path prefabs() const { return root / "prefabs"; }
    std::filesystem::path animators() const { return root / "animators"; }
    std::filesystem::path config() const { return root / "config"; }

    // PRECINCT_CONTENT_DIR if set, else "content" next to the working directory's parents up to the
    // first one that has it, else the folder the build was configured with.
    static Content locate(const std::string& fallback);
};

}  // namespace engine
