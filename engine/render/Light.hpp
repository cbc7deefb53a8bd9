// A light of the city: the sun (directional, shining along the object's forward axis) or a lamp
// (point, at the object's position). Game code dims and brightens it through `intensity`.
#pragma once

#include <string>

#include "engine/core/Color.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"

namespace engine {

class Light : public Component {
public:
    // Designer values.
    std::string kind = "directional";  // "directional" or "point" (scene files cannot use "type")
    float intensity = 1.0f;            // 0 = off; 1 = full
    Color color;
    float range = 10.0f;               // units a point light reaches

    bool isPoint() const { return kind == "point"; }

    // Reports an unknown kind (it is then treated as directional).
    void awake() override;

    static void describe(TypeBuilder<Light>& t) {
        t.field("kind", &Light::kind).field("intensity", &Light::intensity).field("color", &Light::color)
         .field("range", &Light::range);
    }
};

}  // namespace engine
