#include "tests/fuzz/Mutator.hpp"

#include <array>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.hpp"

namespace fuzz {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxBytes = 2 << 20;

// Values past what a field can hold, names that paths are made of, and shapes the loaders treat apart.
const std::array<const char*, 34> kTokens = {
    "1e400", "-1e400", "1e300", "-1e39", "3.5e38", "18446744073709551000", "99999999999999999999",
    "2147483648", "-2147483649", "-0", "0.5", "null", "true", "false", "\"\"", "[]", "{}", "\"/\"", "\"..\"",
    "\"./..\"", "\"#\"", "\"/#.\"", "\"Marker[99999999999999999999]\"", "\"BoxCollider[1]\"", "\"\\u0000\"",
    "\"\\ud800\"", "\"\\u00e9\\u4e2d\"", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
    "{\"prefab\": \"fuzzed\"}", "{\"prefab\": \"criminal\", \"overrides\": {\"Body\": {}}}",
    "{\"name\": \"A\", \"children\": [{\"name\": \"A\"}, {\"name\": \"A\"}]}", "[1e38, 1e38, 1e38]",
    "{\"type\": \"NavObstacle\", \"size\": [1e30, 1, 1e30]}", "{\"type\": \"NavSurface\", \"size\": [5000, 0, 5000]}",
};

// Keys the loaders know, so that an added key is as often a meaningful one as a stray one.
const std::array<const char*, 30> kKeys = {
    "name",   "tag",      "layer",    "active",    "position", "rotation",    "scale",    "components",
    "type",   "enabled",  "children", "prefab",    "overrides", "addComponents", "objects", "settings",
    "states", "default",  "parameters", "transitions", "length", "events",    "time",     "call",
    "pref",   "value",    "wait",     "walk_to",   "size",     "navigation",
};

const char kPunctuation[] = "{}[]\",:0123456789-+.eE\\ \nnulltrue";

}  // namespace

std::string Mutator::editBytes(std::string text) {
    switch (below(6)) {
        case 0:  // one byte changed
            if (!text.empty()) text[below(text.size())] = kPunctuation[below(sizeof kPunctuation - 1)];
            break;
        case 1: {  // a span removed
            std::size_t at = below(text.size() + 1);
            text.erase(at, below(std::min<std::size_t>(64, text.size() - at) + 1));
            break;
        }
        case 2: {  // a span copied elsewhere, maybe many times
            if (text.empty()) break;
            std::size_t from = below(text.size());
            std::string span = text.substr(from, below(std::min<std::size_t>(256, text.size() - from)) + 1);
            std::size_t times = below(4) == 0 ? below(2000) + 1 : 1;
            std::string copies;
            for (std::size_t i = 0; i < times && copies.size() < kMaxBytes / 2; ++i) copies += span;
            text.insert(below(text.size() + 1), copies);
            break;
        }
        case 3:  // a token put in
            text.insert(below(text.size() + 1), kTokens[below(kTokens.size())]);
            break;
        case 4:  // cut short
            text.resize(below(text.size() + 1));
            break;
        default: {  // wrapped in brackets, around the nesting limit or far past it
            std::size_t depth = below(3) == 0 ? 20000 : 55 + below(20);
            text = std::string(depth, '[') + text + std::string(depth, ']');
            break;
        }
    }
    return text;
}

std::string Mutator::editValue(const std::string& text) {
    // Parsed with the depth limit: copying a value nests as deep as it is, by recursion.
    Json doc;
    try {
        doc = engine::parseJsonText(text, "mutated");
    } catch (const engine::JsonTextError&) {
        return editBytes(text);
    }
    // Every node, found without recursion, with its parent and its key or index there.
    struct Node {
        Json* value;
        Json* parent;
        std::string key;
        std::size_t index;
    };
    std::vector<Node> nodes{{&doc, nullptr, {}, 0}};
    for (std::size_t i = 0; i < nodes.size() && nodes.size() < 20000; ++i) {
        Json* v = nodes[i].value;
        if (v->is_object())
            for (auto it = v->begin(); it != v->end(); ++it) nodes.push_back({&*it, v, it.key(), 0});
        else if (v->is_array())
            for (std::size_t k = 0; k < v->size(); ++k) nodes.push_back({&(*v)[k], v, {}, k});
    }
    Node& pick = nodes[below(nodes.size())];
    // Tokens go in as placeholders and are spliced into the text after the dump: a value like 1e400
    // exists only as text.
    std::vector<std::size_t> placed;
    auto token = [&] {
        placed.push_back(below(kTokens.size()));
        return Json("\x01" + std::to_string(placed.size() - 1) + "\x01");
    };
    switch (below(6)) {
        case 0:
            *pick.value = token();
            break;
        case 1: {  // another part copied over this one: an ancestor makes it nest inside itself
            Json copy = *nodes[below(nodes.size())].value;
            *pick.value = std::move(copy);
            break;
        }
        case 2:
            if (pick.parent && pick.parent->is_object()) pick.parent->erase(pick.key);
            else if (pick.parent) pick.parent->erase(pick.index);
            break;
        case 3:
            if (pick.value->is_object()) (*pick.value)[kKeys[below(kKeys.size())]] = token();
            else *pick.value = Json::object({{kKeys[below(kKeys.size())], *pick.value}});
            break;
        case 4:
            if (pick.value->is_array() && !pick.value->empty()) {
                Json item = (*pick.value)[below(pick.value->size())];
                for (std::size_t i = below(300) + 1; i > 0; --i) pick.value->push_back(item);
            } else {
                *pick.value = Json::array({*pick.value});
            }
            break;
        default:
            if (pick.value->is_string()) *pick.value = pick.value->get<std::string>() + std::string(below(3) == 0 ? 100000 : 3, 'x');
            else if (pick.value->is_number()) *pick.value = -pick.value->get<double>() * 1e30;
            else *pick.value = "x";
            break;
    }
    std::string out = doc.dump(-1, ' ', false, Json::error_handler_t::replace);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const std::string mark = "\"\\u0001" + std::to_string(i) + "\\u0001\"";
        if (std::size_t at = out.find(mark); at != std::string::npos) out.replace(at, mark.size(), kTokens[placed[i]]);
    }
    return out.size() > kMaxBytes ? editBytes(text) : out;
}

std::string Mutator::mutate(const std::string& text, bool lines) {
    std::string out = text;
    for (std::size_t edits = below(4) + 1; edits > 0; --edits) {
        if (lines && below(4) != 0) {
            std::vector<std::string> all;
            for (std::size_t at = 0; at <= out.size();) {
                std::size_t end = std::min(out.find('\n', at), out.size());
                all.push_back(out.substr(at, end - at));
                at = end + 1;
            }
            std::string& line = all[below(all.size())];
            line = below(2) == 0 ? editBytes(std::move(line)) : editValue(line);
            out.clear();
            for (const std::string& l : all) out += l + "\n";
        } else {
            out = below(2) == 0 ? editBytes(std::move(out)) : editValue(out);
        }
        if (out.size() > kMaxBytes) out.resize(kMaxBytes);
    }
    return out;
}

}  // namespace fuzz
