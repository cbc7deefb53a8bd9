// The 32 collision layers of the world: their names and which pairs of layers meet. Objects pick a
// layer (SceneObject::layer); colliders on layers that do not meet neither touch nor trigger.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PhysicsLayers {
public:
    static constexpr int kCount = 32;

    // Layer 0 is "Default", the others are unnamed; every pair meets.
    PhysicsLayers();

    static bool valid(int layer) { return layer >= 0 && layer < kCount; }

    // "" for unnamed layers and for numbers outside 0..31.
    const std::string& name(int layer) const;
    void setName(int layer, std::string name);
    // The layer with that name, or -1.
    int index(std::string_view name) const;

    bool collide(int a, int b) const;
    // Symmetric: setting (a, b) sets (b, a).
    void setCollide(int a, int b, bool collide);
    // True when some layer in mask a meets some layer in mask b.
    bool masksCollide(std::uint32_t a, std::uint32_t b) const;
    // The layers that meet `layer`, one bit each; 0 outside 0..31.
    std::uint32_t meets(int layer) const { return valid(layer) ? meets_[layer] : 0u; }

    friend bool operator==(const PhysicsLayers&, const PhysicsLayers&) = default;

private:
    std::array<std::string, kCount> names_;
    std::array<std::uint32_t, kCount> meets_;  // bit b of meets_[a]: layers a and b meet
};

}  // namespace engine
