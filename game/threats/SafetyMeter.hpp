// The district safety meter the officer and the police car both show: a fill bar, a one-word label,
// its colour, the rain over the city and the scene light. The states follow the station level of the
// district, the rank and the helicopter alert; the owner picks the row, this applies it.
#pragma once

#include "engine/core/Ref.hpp"

namespace engine {
class Image;
class Light;
class ParticleEffect;
class Text;
}  // namespace engine

namespace game {

struct SafetyMeter {
    static constexpr float kDanger = 0.25f;  // the meter's target fill per state
    static constexpr float kNormal = 0.55f;
    static constexpr float kSafe = 0.85f;
    static constexpr float kDim = 0.5f;       // light intensity while unsafe
    static constexpr float kRate = 0.15f;     // of the bar per second

    engine::Image* bar = nullptr;
    engine::Text* label = nullptr;
    engine::ParticleEffect* rain = nullptr;
    engine::Light* light = nullptr;
    float& value;
    bool& one;    // the unsafe effects (rain, dim light) are on
    bool& one1;   // the helicopter alert has been shown

    // The district of a station: level 0 or less danger, 1 normal, 2 to 4 safe, above 4 unchanged.
    void station(int level, float bright);
    // The first district by its first matching row; `alertBlocks`: while the alert stands nothing else
    // is evaluated (on foot), else the other rows follow in the same call (in the car).
    void downtown(int helidanger, int baseunlock, int rank, float bright, bool alertBlocks);
    // Moves the bar towards `target` by at most kRate per second.
    void follow(float target, float dt);

private:
    void set(const char* word, float target, float red, float green, float blue);
    void calm(const char* word, float target, float red, float green, float blue, float bright);
    void dim();
};

}  // namespace game
