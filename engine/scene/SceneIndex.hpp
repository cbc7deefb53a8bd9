// The build-index table content/scenes/index.json: which scene file each build index loads
// (0 the start scene, 1 the city).
#pragma once

#include <filesystem>
#include <map>

#include "engine/core/Content.hpp"

namespace engine {

class SceneIndex {
public:
    static constexpr const char* kFileName = "index.json";

    // Reads {"0": "start.json", "1": "city.json"} from the content's scene folder; file names are
    // relative to that folder. Throws SceneError naming the table and the bad entry.
    static SceneIndex load(const Content& content);

    // The scene file of a build index; throws SceneError naming the table when the index is not listed
    // (with the indexes there are) or its file does not exist.
    std::filesystem::path fileFor(int buildIndex) const;
    const std::map<int, std::filesystem::path>& entries() const { return files_; }

private:
    std::filesystem::path table_;
    std::map<int, std::filesystem::path> files_;
};

}  // namespace engine
