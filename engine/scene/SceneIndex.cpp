/*
 * Turns the JSON index table into an ordered map from build index to file path, and answers
 * lookups in it. load() refuses the whole table at the first bad entry, but does not look for the
 * scene files themselves. That check waits for fileFor(), so a missing file matters only when its
 * own index is asked for.
 */
#include "engine/scene/SceneIndex.hpp"

#include <charconv>

#include "engine/core/JsonText.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/scene/JsonDocument.hpp"

namespace engine {

SceneIndex SceneIndex::load(const Content& content) {
    SceneIndex index;
    index.table_ = content.scenes() / kFileName;
    const std::string where = index.table_.string();
    nlohmann::json doc = readJsonFile(index.table_);
    if (!doc.is_object()) throw SceneError(where + ": expected {\"0\": \"start.json\", ...}");
    for (const auto& item : doc.items()) {
        const std::string& key = item.key();
        int number = -1;
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), number);
        // The whole key must be a number: "1x" stops before the end, "-3" is negative, and a value
        // too large for int sets ec.
        if (ec != std::errc() || end != key.data() + key.size() || number < 0)
            throw SceneError(where + ": '" + clipped(key) + "' is not a build index (0, 1, 2...)");
        if (!item.value().is_string() || item.value().get_ref<const std::string&>().empty())
            throw SceneError(where + ": build index " + key + " must name a scene file");
        std::filesystem::path file = item.value().get<std::string>();
        // Normalising first exposes hidden climbs: "a/../../x.json" becomes "../x.json" and is
        // refused.
        if (file.is_absolute() || file.lexically_normal().string().starts_with(".."))
            throw SceneError(where + ": build index " + key + ": '" + clipped(file.string()) + "' is outside the scene folder");
        // JSON keys "1" and "01" differ as text but both parse to 1, so the clash shows up only
        // here.
        if (!index.files_.emplace(number, content.scenes() / file).second)
            throw SceneError(where + ": build index " + std::to_string(number) + " is listed twice");
    }
    return index;
}

std::filesystem::path SceneIndex::fileFor(int buildIndex) const {
    auto it = files_.find(buildIndex);
    if (it != files_.end()) {
        std::error_code ec;
        // The error_code overload returns false instead of throwing, so failures reach the caller
        // as a SceneError.
        if (!std::filesystem::is_regular_file(it->second, ec))
            throw SceneError(table_.string() + ": build index " + std::to_string(buildIndex) + " names " +
                             clipped(it->second.lexically_relative(table_.parent_path()).string()) + ", which does not exist");
        return it->second;
    }
    std::string listed;
    for (const auto& [n, _] : files_) listed += (listed.empty() ? "" : ", ") + std::to_string(n);
    throw SceneError(table_.string() + ": no scene has build index " + std::to_string(buildIndex) +
                     " (listed: " + (listed.empty() ? "none" : listed) + ")");
}

}  // namespace engine
