/*
 * Turns the navigation object of a scene into a complete set of values. fromJson starts from the
 * struct's defaults, and read then overwrites one field for each key that is present. Every
 * problem is logged through warn and the load goes on.
 */
#include "engine/navigation/NavSettings.hpp"

#include <algorithm>

#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {

void warn(const std::string& where, const std::string& what) {
    log::warning("scene " + where + ": settings.navigation." + what);
}

// out holds the default on entry and keeps it when the key is absent or has the wrong type.
template <class T>
void read(const nlohmann::json& j, const char* key, T& out, T lo, T hi, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // An int setting needs a JSON integer: 64.0 for tileSize is refused, while a float setting
    // takes 2 as well as 2.0.
    bool ok = std::is_same_v<T, int> ? it->is_number_integer() : it->is_number();
    if (!ok) {
        warn(where, std::string(key) + " should be a number, got " + preview(*it) + "; using " + std::to_string(out));
        return;
    }
    // Compared as a double, so that a value past what T holds is clamped too, never converted.
    const double value = it->template get<double>();
    // Both limits are allowed values. An agentRadius of 0.01 fails the lower test and becomes
    // 0.05.
    if (value >= static_cast<double>(lo) && value <= static_cast<double>(hi)) {
        out = it->template get<T>();
        return;
    }
    out = value < static_cast<double>(lo) ? lo : hi;
    warn(where, std::string(key) + " = " + preview(*it) + " is outside " + std::to_string(lo) + ".." +
                    std::to_string(hi) + "; using " + std::to_string(out));
}

}  // namespace

NavSettings NavSettings::fromJson(const nlohmann::json& navigation, const std::string& where) {
    NavSettings s;
    // Null stands for a scene without navigation settings, so the defaults apply without a
    // warning.
    if (navigation.is_null()) return s;
    if (!navigation.is_object()) {
        log::warning("scene " + where + ": settings.navigation should be an object, got " + preview(navigation) +
                     "; using the defaults");
        return s;
    }
    static const char* const kKeys[] = {"agentRadius", "agentHeight", "maxClimb", "maxSlope",
                                        "cellSize",    "cellHeight",  "tileSize"};
    for (const auto& [key, value] : navigation.items()) {
        if (std::find_if(std::begin(kKeys), std::end(kKeys), [&key = key](const char* k) { return key == k; }) ==
            std::end(kKeys))
            warn(where, clipped(key) + " is not a navigation setting; ignored");
    }
    read(navigation, "agentRadius", s.agentRadius, 0.05f, 10.0f, where);
    read(navigation, "agentHeight", s.agentHeight, 0.1f, 20.0f, where);
    // The upper limit is the agentHeight just read, so that line must come first: with agentHeight
    // 1.5, a maxClimb of 2 becomes 1.5.
    read(navigation, "maxClimb", s.maxClimb, 0.0f, s.agentHeight, where);
    read(navigation, "maxSlope", s.maxSlope, 0.0f, 89.0f, where);
    read(navigation, "cellSize", s.cellSize, 0.05f, 2.0f, where);
    read(navigation, "cellHeight", s.cellHeight, 0.02f, 1.0f, where);
    read(navigation, "tileSize", s.tileSize, 16, 256, where);
    return s;
}

}  // namespace engine
