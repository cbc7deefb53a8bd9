#include "engine/scene/JsonDocument.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/SceneManager.hpp"

namespace engine {

namespace {

// nlohmann's text starts with "[json.exception.parse_error.101] parse error at line 1, column 2: ";
// keep only the reason, the position is reported separately.
std::string reasonOf(const nlohmann::json::parse_error& e) {
    std::string text = e.what();
    if (std::size_t bracket = text.find("] "); bracket != std::string::npos) text.erase(0, bracket + 2);
    if (text.rfind("parse error", 0) == 0)
        if (std::size_t colon = text.find(": "); colon != std::string::npos) text.erase(0, colon + 2);
    return text;
}

std::string positionOf(std::string_view text, std::size_t byte) {
    // nlohmann counts bytes from 1 up to the character that failed.
    std::size_t end = std::min(byte == 0 ? 0 : byte - 1, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < end; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "byte " + std::to_string(byte) + " (line " + std::to_string(line) + ", column " +
           std::to_string(end - lineStart + 1) + ")";
}

}  // namespace

nlohmann::json parseJson(std::string_view text, const std::string& source) {
    // Keys of every open object, flat; `starts` marks where each open object's keys begin.
    std::vector<std::string> keys;
    std::vector<std::size_t> starts;
    std::string duplicate;
    auto watch = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) {
            starts.push_back(keys.size());
        } else if (event == Event::object_end) {
            keys.resize(starts.back());
            starts.pop_back();
        } else if (event == Event::key) {
            const auto& key = parsed.get_ref<const std::string&>();
            auto from = keys.begin() + static_cast<std::ptrdiff_t>(starts.back());
            if (std::find(from, keys.end(), key) != keys.end()) {
                if (duplicate.empty()) duplicate = key;
            } else {
                keys.push_back(key);
            }
        }
        return true;
    };
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.begin(), text.end(), watch);
    } catch (const nlohmann::json::parse_error& e) {
        throw SceneError(source + ": malformed JSON at " + positionOf(text, e.byte) + ": " + reasonOf(e));
    }
    if (!duplicate.empty()) throw SceneError(source + ": key '" + duplicate + "' appears twice in one object");
    return doc;
}

nlohmann::json readJsonFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw SceneError(file.string() + ": no such file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(file.string() + ": cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    return parseJson(text.str(), file.string());
}

}  // namespace engine
