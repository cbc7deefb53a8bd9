// Reading JSON that people write (scenes, prefabs, controllers, settings, scripts) strictly and safely:
// every problem names the source and the position, nesting is bounded so that nothing that walks a
// parsed value can run out of stack, and messages never repeat more than a glimpse of the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Arrays and objects inside one another, counted from the outermost: the deepest content file has 14;
// every recursion over a parsed value (copies, dumps, the scene builder) stays well inside the stack.
inline constexpr int kMaxJsonDepth = 64;

class JsonTextError : public std::runtime_error {
public:
    // what(): "<source>: <problem> at byte B (line L, column C)[: detail]"
    JsonTextError(const std::string& source, std::string problem, std::size_t byte, std::size_t line,
                  std::size_t column, std::string detail);

    // "malformed JSON", "a number out of range", "nesting deeper than 64 levels", "key 'k' appears twice
    // in one object"; the detail (may be empty) is the parser's reason, cut short.
    const std::string& problem() const { return problem_; }
    const std::string& detail() const { return detail_; }
    std::size_t byte() const { return byte_; }  // from 1
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

private:
    std::string problem_;
    std::string detail_;
    std::size_t byte_, line_, column_;
};

// Parses `text`, refusing what nlohmann would accept silently (a key twice in one object: it keeps the
// last) or could not take safely (nesting past kMaxJsonDepth). Throws JsonTextError, nothing else
// but std::bad_alloc.
nlohmann::json parseJsonText(std::string_view text, const std::string& source);

// For messages: `text` itself when short, else its first `limit` bytes, "..." and its length.
std::string clipped(std::string_view text, std::size_t limit = 80);
// For messages: the value as JSON text, at most about `limit` characters (never dumps more than that).
std::string preview(const nlohmann::json& value, std::size_t limit = 60);

// A whole number that fits in 32 bits; nullopt for anything else (fractions, floats, bigger numbers).
std::optional<std::int32_t> int32Of(const nlohmann::json& value);
// A number that a float can hold (finite, within the float range); nullopt for anything else.
std::optional<float> floatOf(const nlohmann::json& value);

}  // namespace engine
