// Reading content JSON strictly: malformed text and repeated keys fail with the file and the position.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Parses `text` (parseJsonText); throws SceneError "<source>: malformed JSON at byte N (line L, column
// C): why", and so for a number out of range, nesting past kMaxJsonDepth or a key twice in one object.
nlohmann::json parseJson(std::string_view text, const std::string& source);

// Reads and parses a whole file; throws SceneError naming the file when it is missing or unreadable.
nlohmann::json readJsonFile(const std::filesystem::path& file);

}  // namespace engine
