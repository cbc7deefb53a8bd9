// Reading content JSON strictly: malformed text and repeated keys fail with the file and the position.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Parses `text`; throws SceneError "<source>: malformed JSON at byte N (line L, column C): why", or
// "<source>: key 'k' appears twice in one object" (the parser would silently keep the last one).
nlohmann::json parseJson(std::string_view text, const std::string& source);

// Reads and parses a whole file; throws SceneError naming the file when it is missing or unreadable.
nlohmann::json readJsonFile(const std::filesystem::path& file);

}  // namespace engine
