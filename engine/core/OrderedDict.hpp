// An insertion-ordered dictionary from names to string or integer values: the parameters of an
// analytics event, whose order is part of what is reported.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class OrderedDict {
public:
    using Value = std::variant<std::string, int>;
    using Entry = std::pair<std::string, Value>;
    using const_iterator = std::vector<Entry>::const_iterator;

    OrderedDict() = default;
    // A repeated key overwrites the earlier value and keeps the earlier position, as set() does.
    OrderedDict(std::initializer_list<Entry> entries);

    // Appends a new key; an existing key keeps its position and gets the new value.
    void set(std::string_view key, Value value);
    // The value under key, appending an empty string first if the key is missing.
    Value& operator[](std::string_view key);

    // Null if the key is missing. The pointer is valid until the next insertion or erase.
    Value* find(std::string_view key);
    const Value* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // Removes the key (later keys move up one place); false if it was missing.
    bool erase(std::string_view key);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // A JSON object with the keys in insertion order; integers stay numbers, strings stay strings.
    nlohmann::ordered_json toJson() const;

    bool operator==(const OrderedDict&) const = default;

private:
    // Event dictionaries hold a handful of entries, so a linear search beats any index.
    std::vector<Entry> entries_;
};

}  // namespace engine
