/*
 * Tests parsing JSON text under a source name, and the helpers that shorten values for messages
 * and convert numbers. Refused text throws a JsonTextError giving the source, the problem and its
 * place, with byte, line and column counted from 1. Huge or deep input must neither fill a message
 * nor exhaust the stack, and a number the target type cannot hold gives an empty optional.
 */
#include <gtest/gtest.h>

#include "engine/core/JsonText.hpp"

namespace engine {
namespace {

// With an object's opening text as open, the innermost object has no value, so such text suits
// only cases refused before its middle is reached.
std::string nested(std::size_t levels, const std::string& open = "[", const std::string& close = "]") {
    std::string text;
    for (std::size_t i = 0; i < levels; ++i) text += open;
    for (std::size_t i = 0; i < levels; ++i) text += close;
    return text;
}

struct Refused {
    const char* what;
    std::string text;
    std::string message;  // the whole of what() after "<source>: "
};

TEST(JsonText, RefusedTextNamesTheSourceTheProblemAndWhereItIs) {
    // A position points at the last character of the offending token: 1e400 takes bytes 11 to 15.
    // For the nested objects each level opens with 5 bytes, so level 65 starts at 64 * 5 + 1 =
    // 321.
    const Refused cases[] = {
        {"malformed", "{\"a\": 1,\n \"b\" 2}", "malformed JSON at byte 15 (line 2, column 6): syntax error while "
                                                "parsing object separator - unexpected number literal; expected ':'"},
        {"a number too big for a double", "{\"wait\":\n 1e400}", "a number out of range at byte 15 (line 2, column 6): "
                                                                 "number overflow parsing '1e400'"},
        {"a key twice", "{\"tag\": 1,\n \"tag\": 2}", "key 'tag' appears twice in one object at byte 17 (line 2, column 6)"},
        {"nesting past the limit", "\n" + nested(100000), "nesting deeper than 64 levels at byte 66 (line 2, column 65)"},
        {"objects nested past the limit", nested(70, "{\"a\":", "}"),
         "nesting deeper than 64 levels at byte 321 (line 1, column 321)"},
    };
    for (const Refused& c : cases) {
        try {
            parseJsonText(c.text, "scene.json");
            ADD_FAILURE() << c.what << ": parsed";
        } catch (const JsonTextError& e) {
            EXPECT_EQ(std::string(e.what()), "scene.json: " + c.message) << c.what;
        }
    }
}

TEST(JsonText, NestingUpToTheLimitParses) {
    nlohmann::json doc = parseJsonText(nested(kMaxJsonDepth), "deep.json");
    int depth = 1;
    // Each array holds the next as its only element; the empty innermost one ends the walk and is
    // covered by the initial 1.
    for (const nlohmann::json* at = &doc; !at->empty(); at = &(*at)[0]) ++depth;
    EXPECT_EQ(depth, kMaxJsonDepth);
    EXPECT_THROW(parseJsonText(nested(kMaxJsonDepth + 1), "deep.json"), JsonTextError);
}

TEST(JsonText, MessagesQuoteOnlyAGlimpseOfTheInput) {
    const std::string huge(1 << 20, 'x');
    try {
        // JSON forbids this, and the library's own error would quote the token read so far, here
        // about a megabyte of x.
        parseJsonText("[\"" + huge + "\n\"]", "big.json");  // a raw line break inside the string
        FAIL() << "parsed";
    } catch (const JsonTextError& e) {
        EXPECT_LT(std::string(e.what()).size(), 400u) << e.what();
    }
    EXPECT_EQ(clipped("short"), "short");
    EXPECT_EQ(clipped(huge, 4), "xxxx... (1048576 bytes)");
    // Each character takes 2 bytes, so a limit of 3 falls inside the second one and the cut moves
    // back to 2.
    EXPECT_EQ(clipped("\xc3\xa9\xc3\xa9", 3), "\xc3\xa9... (4 bytes)") << "never splits a character";

    EXPECT_EQ(preview(nlohmann::json::parse(R"({"a": [1, 2], "b": "c"})")), R"({"a": [1, 2], "b": "c"})");
    EXPECT_LE(preview(nlohmann::json(huge)).size(), 60u);
    // A value built in code may be deeper than any parsed one: the preview stops long before the stack does.
    nlohmann::json deep = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i) deep = nlohmann::json::array({std::move(deep)});
    // The limit includes the dots: 7 brackets and 3 dots make 10.
    EXPECT_EQ(preview(deep, 10), "[[[[[[[...");
}

TEST(JsonText, NumbersAreTakenOnlyWhenTheTargetTypeHoldsThem) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> asInt;
        std::optional<float> asFloat;
    };
    // Range and kind count, not precision: 2147483647 becomes 2147483648 as a float and is still
    // accepted, while 1.0 is no integer because it is written with a fraction.
    const Case cases[] = {
        {"2147483647", 2147483647, 2147483647.0f},
        {"-2147483648", -2147483648, -2147483648.0f},
        {"2147483648", std::nullopt, 2147483648.0f},
        // Fits 64 unsigned bits: read as a signed 64-bit number it would be -616.
        {"18446744073709551000", std::nullopt, 18446744073709551000.0f},
        {"1.0", std::nullopt, 1.0f},
        {"1e300", std::nullopt, std::nullopt},
        {"\"3\"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        nlohmann::json value = nlohmann::json::parse(c.text);
        EXPECT_EQ(int32Of(value), c.asInt) << c.text;
        EXPECT_EQ(floatOf(value), c.asFloat) << c.text;
    }
}

}  // namespace
}  // namespace engine
