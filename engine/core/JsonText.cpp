/*
 * Turns text into a nlohmann value through that library's SAX interface, so each parser event can
 * be checked as it arrives. parseJsonText gives the parser Cursors to read through and a Builder
 * to receive the events; both share one pointer to the furthest byte read, and a problem leaves as
 * a thrown JsonTextError. The other public functions serve callers that already hold text or a
 * value: clipped and preview cut for messages on UTF-8 character boundaries, and int32Of and
 * floatOf narrow a number only after checking its range.
 */
#include "engine/core/JsonText.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;

// Walks the text for the parser and remembers the furthest byte it has read, so that problems found
// while building (a repeated key, too deep a nesting) get a position too.
class Cursor {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    Cursor() = default;
    Cursor(const char* at, const char** furthest) : at_(at), furthest_(furthest) {}
    reference operator*() const {
        *furthest_ = at_;
        return *at_;
    }
    Cursor& operator++() {
        ++at_;
        return *this;
    }
    Cursor operator++(int) {
        Cursor before = *this;
        ++at_;
        return before;
    }
    bool operator==(const Cursor& other) const { return at_ == other.at_; }

private:
    const char* at_ = nullptr;
    // Points at a variable outside the cursor, so every copy the parser makes updates the same
    // mark.
    const char** furthest_ = nullptr;
};

// nlohmann's text starts with "[json.exception.parse_error.101] parse error at line 1, column 2: ";
// only the reason is kept, the position is reported separately.
std::string reasonOf(const nlohmann::detail::exception& e) {
    std::string text = e.what();
    if (std::size_t bracket = text.find("] "); bracket != std::string::npos) text.erase(0, bracket + 2);
    if (text.rfind("parse error", 0) == 0)
        if (std::size_t colon = text.find(": "); colon != std::string::npos) text.erase(0, colon + 2);
    return clipped(text, 160);
}

// Builds the document as nlohmann's own DOM parser does, but refuses repeated keys and deep nesting.
class Builder {
public:
    Builder(std::string_view text, const std::string& source, const char* const* furthest)
        : text_(text), source_(source), furthest_(furthest) {}

    Json& result() { return root_; }

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(Json::number_integer_t v) { return put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return put(v); }
    bool string(Json::string_t& v) { return put(std::move(v)); }
    bool binary(Json::binary_t& v) { return put(Json::binary(std::move(v))); }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(Json::string_t& k) {
        Json& object = *open_.back();
        // Tested before the insert below, because operator[] would return the existing member and
        // the new value would replace the old. In {"a":1,"a":2} the last byte read is the second
        // key's closing quote, so byte 10 is reported.
        if (object.contains(k))
            fail("key '" + clipped(k, 60) + "' appears twice in one object", position(), "");
        slot_ = &object[std::move(k)];
        return true;
    }

    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& e) {
        // 406: a number too big for a double, like 1e400.
        fail(e.id == 406 ? "a number out of range" : "malformed JSON", byte, reasonOf(e));
    }

private:
    [[noreturn]] void fail(const std::string& problem, std::size_t byte, std::string detail) const {
        // nlohmann counts bytes from 1 up to the character that failed.
        std::size_t end = std::min(byte == 0 ? 0 : byte - 1, text_.size());
        std::size_t line = 1 + static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
        std::size_t lineStart = text_.rfind('\n', end == 0 ? 0 : end - 1);
        lineStart = lineStart == std::string_view::npos || end == 0 ? 0 : lineStart + 1;
        throw JsonTextError(source_, problem, byte, line, end - lineStart + 1, std::move(detail));
    }

    std::size_t position() const {
        return *furthest_ ? static_cast<std::size_t>(*furthest_ - text_.data()) + 1 : 1;
    }

    template <class V>
    bool put(V&& value) {
        place(Json(std::forward<V>(value)));
        return true;
    }

    // Stores a scalar or an empty container where the parser stands and returns its address. The
    // pointers in open_ stay valid because a parent array gets no new element while one of its
    // children is still open.
    Json* place(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }

    bool open(Json empty) {
        // Counts the containers already open, so 64 nested arrays pass and the 65th fails.
        if (open_.size() >= static_cast<std::size_t>(kMaxJsonDepth))
            fail("nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels", position(), "");
        // place runs before the push, so it still sees the parent as the innermost container.
        open_.push_back(place(std::move(empty)));
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }

    std::string_view text_;
    const std::string& source_;
    const char* const* furthest_;
    Json root_;
    std::vector<Json*> open_;  // the arrays and objects being filled, outermost first
    Json* slot_ = nullptr;     // the member of the innermost object whose key came last
};

}  // namespace

// The base class is initialised before the members, so what() is composed while problem and detail
// still hold their text.
JsonTextError::JsonTextError(const std::string& source, std::string problem, std::size_t byte, std::size_t line,
                             std::size_t column, std::string detail)
    : std::runtime_error(source + ": " + problem + " at byte " + std::to_string(byte) + " (line " +
                         std::to_string(line) + ", column " + std::to_string(column) + ")" +
                         (detail.empty() ? "" : ": " + detail)),
      problem_(std::move(problem)),
      detail_(std::move(detail)),
      byte_(byte),
      line_(line),
      column_(column) {}

Json parseJsonText(std::string_view text, const std::string& source) {
    const char* furthest = nullptr;
    Builder builder(text, source, &furthest);
    Cursor first(text.data(), &furthest), last(text.data() + text.size(), &furthest);
    // Builder's handlers return true or throw, so the returned flag tells nothing more.
    Json::sax_parse(first, last, &builder);
    return std::move(builder.result());
}

namespace {

// The largest cut at or below `limit` that splits no UTF-8 character, so that messages stay valid text.
std::size_t boundary(std::string_view text, std::size_t limit) {
    // Bytes of the form 10xxxxxx continue a character: for the two-byte character C3 A9 and limit
    // 1, the cut backs up to 0.
    if (limit >= text.size()) return text.size();
    while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80) --limit;
    return limit;
}

// Invalid UTF-8 is replaced, since dump would otherwise throw while a message is being built.
std::string dumped(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Appends `value` as JSON to `out` until `out` holds `limit` characters; returns false once it is full.
bool dumpInto(const Json& value, std::string& out, std::size_t limit) {
    auto room = [&] { return out.size() < limit; };
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        // The min keeps the subtraction from wrapping once out is past limit. With limit 10 and 4
        // characters written, at most 6 bytes of the string are taken, so a long one is not copied
        // whole.
        std::size_t cut = boundary(s, limit - std::min(limit, out.size()));
        out += dumped(Json(s.substr(0, cut)));
        if (cut < s.size()) out.insert(out.size() - 1, "...");
    } else if (value.is_array() || value.is_object()) {
        out += value.is_array() ? '[' : '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!room()) return false;
            if (!first) out += ", ";
            first = false;
            if (value.is_object()) out += dumped(Json(clipped(it.key(), 40))) + ": ";
            if (!dumpInto(*it, out, limit)) return false;
        }
        out += value.is_array() ? ']' : '}';
    } else {
        out += dumped(value);
    }
    return room();
}

}  // namespace

std::string clipped(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    return std::string(text.substr(0, boundary(text, limit))) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string preview(const Json& value, std::size_t limit) {
    std::string out;
    // dumpInto can overshoot, as the cut does not count quotes, escapes and dots. A string of 100
    // letters with limit 60 yields 65 characters, which become the first 57 plus "...".
    if (!dumpInto(value, out, limit) || out.size() > limit) {
        out.resize(boundary(out, limit > 3 ? limit - 3 : 0));
        out += "...";
    }
    return out;
}

std::optional<std::int32_t> int32Of(const Json& value) {
    // Unsigned values go first because is_number_integer is true for them too:
    // 18446744073709551615 read as int64 would become -1 and pass the range check.
    if (value.is_number_unsigned()) {
        auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
        return static_cast<std::int32_t>(n);
    }
    if (!value.is_number_integer()) return std::nullopt;
    auto n = value.get<std::int64_t>();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(n);
}

std::optional<float> floatOf(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    double n = value.get<double>();
    // Compared as double, because converting a double beyond float's range is undefined: 1e39 is
    // refused, while 0.1 passes and is rounded.
    if (!std::isfinite(n) || std::fabs(n) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(n);
}

}  // namespace engine
