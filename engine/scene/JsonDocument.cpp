/*
 * Reads JSON from text or a file, and reports a missing file, one that cannot be opened and
 * malformed text alike as SceneError.
 */
#include "engine/scene/JsonDocument.hpp"

#include <fstream>
#include <sstream>

#include "engine/core/JsonText.hpp"
#include "engine/core/SceneManager.hpp"

namespace engine {

nlohmann::json parseJson(std::string_view text, const std::string& source) {
    try {
        return parseJsonText(text, source);
    } catch (const JsonTextError& e) {
        throw SceneError(e.what());
    }
}

nlohmann::json readJsonFile(const std::filesystem::path& file) {
    std::error_code ec;
    // With an error code passed in, a file system error yields false instead of another exception
    // type. A directory is refused here too.
    if (!std::filesystem::is_regular_file(file, ec)) throw SceneError(clipped(file.string(), 200) + ": no such file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(clipped(file.string(), 200) + ": cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    return parseJson(text.str(), file.string());
}

}  // namespace engine
