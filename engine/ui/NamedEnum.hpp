// Enumerations that scene files write by name ("radial", "middleCenter"): a type opts in by specialising
// EnumNames with its table, and then works as a designer field with a clear error for unknown names.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/TypeBuilder.hpp"

namespace engine {

template <class E> struct EnumNames;  // static constexpr std::array<std::pair<E, const char*>, N> table

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::table; };

template <NamedEnum E> const char* nameOf(E value) {
    for (const auto& [v, name] : EnumNames<E>::table)
        if (v == value) return name;
    return "?";
}

template <NamedEnum E> std::optional<E> enumFrom(std::string_view name) {
    for (const auto& [v, n] : EnumNames<E>::table)
        if (name == n) return v;
    return std::nullopt;
}

// "one of a, b, c" for messages.
template <NamedEnum E> std::string enumChoices() {
    std::string out = "one of ";
    bool first = true;
    for (const auto& entry : EnumNames<E>::table) {
        if (!first) out += ", ";
        out += entry.second;
        first = false;
    }
    return out;
}

namespace detail {

template <class E>
    requires NamedEnum<E>
struct FieldTraits<E> {
    static constexpr FieldKind kind = FieldKind::String;
    static E from(const nlohmann::json& v, RefResolver&) {
        if (!v.is_string()) throw FieldError("expected " + enumChoices<E>() + ", got " + describeJson(v));
        std::string name = v.get<std::string>();
        if (auto value = enumFrom<E>(name)) return *value;
        throw FieldError("expected " + enumChoices<E>() + ", got '" + name + "'");
    }
    static nlohmann::json to(E value) { return nameOf(value); }
};

}  // namespace detail

}  // namespace engine
