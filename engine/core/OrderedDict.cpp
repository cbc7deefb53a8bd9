/*
 * Keeps entries in a vector in insertion order; both ways of adding look the key up first, so a
 * key occurs once and a new one goes last.
 */
#include "engine/core/OrderedDict.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {

OrderedDict::OrderedDict(std::initializer_list<Entry> entries) {
    // Going through set() merges repeats: {a:1, b:2, a:3} becomes a:3, b:2.
    for (const auto& [key, value] : entries) set(key, value);
}

void OrderedDict::set(std::string_view key, Value value) {
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    entries_.emplace_back(std::string(key), std::move(value));
}

OrderedDict::Value& OrderedDict::operator[](std::string_view key) {
    if (Value* existing = find(key)) return *existing;
    // Growth may reallocate the vector, so references and pointers obtained earlier can dangle.
    return entries_.emplace_back(std::string(key), Value(std::string())).second;
}

OrderedDict::Value* OrderedDict::find(std::string_view key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [key](const Entry& e) { return e.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
}

const OrderedDict::Value* OrderedDict::find(std::string_view key) const {
    // Casting const away modifies nothing: the other overload only searches, and the result
    // becomes const again.
    return const_cast<OrderedDict*>(this)->find(key);
}

bool OrderedDict::erase(std::string_view key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [key](const Entry& e) { return e.first == key; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

nlohmann::ordered_json OrderedDict::toJson() const {
    // Starting from object() makes an empty dictionary give {} rather than null.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : entries_) {
        std::visit([&object, &key = key](const auto& v) { object[key] = v; }, value);
    }
    return object;
}

}  // namespace engine
