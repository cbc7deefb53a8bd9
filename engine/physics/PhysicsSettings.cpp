/*
 * Turns a scene's physics JSON into a PhysicsSettings value. fromJson starts from the defaults and
 * passes each known key to a Reader, which checks the entries and either writes them to the output
 * or logs a warning and leaves that part as it was. Pairs to ignore are looked up among the layer
 * names already read, so the names have to be read first. The world itself is not touched; the
 * caller applies the result.
 */
#include "engine/physics/PhysicsSettings.hpp"

#include <cmath>
#include <string>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

class Reader {
public:
    explicit Reader(std::string_view context) : context_(context) {}

    void warn(const std::string& what) const {
        log::warning("physics settings of " + std::string(context_) + ": " + what);
    }

    void gravity(const nlohmann::json& v, Vec3& out) const {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            warn("\"gravity\" must be three numbers, got " + v.dump());
            return;
        }
        // A number such as 1e39 is finite in JSON but beyond the range of a float, so finiteness
        // is tested after the conversion.
        Vec3 g{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
            warn("\"gravity\" must be finite, got " + v.dump());
            return;
        }
        // Written as a whole or not at all: one bad component leaves the gravity that was there.
        out = g;
    }

    void layers(const nlohmann::json& v, PhysicsLayers& out) const {
        if (v.is_array()) {
            // A list that is too long still counts: 40 names give one warning, and the first 32
            // are used.
            if (v.size() > PhysicsLayers::kCount)
                warn("\"layers\" names " + std::to_string(v.size()) + " layers; only 32 exist");
            for (std::size_t i = 0; i < v.size() && i < PhysicsLayers::kCount; ++i)
                name(static_cast<int>(i), v[i], out);
        } else if (v.is_object()) {
            // {"Player": 8} as the scene files write it, or {"8": "Player"}.
            for (const auto& [key, value] : v.items()) {
                // The value's type picks the form for each entry, so one object may mix them:
                // {"Player": 8, "9": "Sensor"}.
                if (value.is_number_integer()) {
                    int layer = value.get<int>();
                    if (!PhysicsLayers::valid(layer)) {
                        warn("\"layers\" gives \"" + key + "\" the number " + value.dump() + ", not a layer 0..31");
                        continue;
                    }
                    // The key is wrapped as JSON so that both forms pass through the same checks
                    // in name().
                    name(layer, nlohmann::json(key), out);
                    continue;
                }
                int layer = -1;
                try {
                    // stoi stops at the first character that is not a digit: "8x" gives 8 with
                    // used = 1, which differs from the key's size of 2, so it is refused. A key
                    // without a leading number, or one too large for an int, throws and ends as -1
                    // too.
                    std::size_t used = 0;
                    layer = std::stoi(key, &used);
                    if (used != key.size()) layer = -1;
                } catch (const std::exception&) {
                    layer = -1;
                }
                if (!PhysicsLayers::valid(layer)) {
                    warn("\"layers\" key \"" + key + "\" is not a layer number 0..31");
                    continue;
                }
                name(layer, value, out);
            }
        } else {
            warn("\"layers\" must be a list of names or an object from name to number, got " + v.dump());
        }
    }

    void ignore(const nlohmann::json& v, PhysicsLayers& layers) const {
        if (!v.is_array()) {
            warn("\"ignore\" must be a list of layer pairs, got " + v.dump());
            return;
        }
        for (const auto& pair : v) {
            if (!pair.is_array() || pair.size() != 2) {
                warn("\"ignore\" entry " + pair.dump() + " is not a pair of layers");
                continue;
            }
            int a = layerOf(pair[0], layers);
            int b = layerOf(pair[1], layers);
            // layerOf has already warned. Both sides are looked up before this test, so a pair
            // with two unknown layers gets two warnings.
            if (a < 0 || b < 0) continue;
            layers.setCollide(a, b, false);
        }
    }

private:
    void name(int layer, const nlohmann::json& v, PhysicsLayers& out) const {
        if (!v.is_string()) {
            warn("name of layer " + std::to_string(layer) + " must be a string, got " + v.dump());
            return;
        }
        std::string text = v.get<std::string>();
        // Names already in `out`, its defaults included, count as taken. For ["A", "B", "A"] the
        // third entry finds taken = 0 while layer = 2, so layer 0 keeps "A" and layer 2 is left as
        // it was.
        int taken = out.index(text);
        // The empty name is exempt, since many layers may be unnamed at once.
        if (!text.empty() && taken >= 0 && taken != layer) {
            warn("layer name \"" + text + "\" is given to layers " + std::to_string(taken) + " and " +
                 std::to_string(layer) + "; keeping " + std::to_string(taken));
            return;
        }
        out.setName(layer, std::move(text));
    }

    int layerOf(const nlohmann::json& v, const PhysicsLayers& layers) const {
        if (v.is_number_integer()) {
            int layer = v.get<int>();
            if (PhysicsLayers::valid(layer)) return layer;
        } else if (v.is_string()) {
            int layer = layers.index(v.get<std::string>());
            if (layer >= 0) return layer;
        }
        // Reached by a number out of range, an unknown name and a value of another type alike.
        warn("\"ignore\" names unknown layer " + v.dump());
        return -1;
    }

    // A view, not a copy: the text must outlive the reader, which is why a Reader stays local to
    // fromJson.
    std::string_view context_;
};

}  // namespace

PhysicsSettings PhysicsSettings::fromJson(const nlohmann::json& physics, std::string_view context) {
    PhysicsSettings out;
    Reader reader(context);
    if (!physics.is_object()) {
        reader.warn("\"physics\" must be an object, got " + physics.dump());
        return out;
    }
    for (const auto& [key, value] : physics.items()) {
        if (key == "gravity")
            reader.gravity(value, out.gravity);
        else if (key != "layers" && key != "ignore")
            reader.warn("unknown key \"" + key + "\"");
    }
    // Names first, so that "ignore" may use them whatever the key order in the file.
    if (physics.contains("layers")) reader.layers(physics["layers"], out.layers);
    if (physics.contains("ignore")) reader.ignore(physics["ignore"], out.layers);
    return out;
}

}  // namespace engine
