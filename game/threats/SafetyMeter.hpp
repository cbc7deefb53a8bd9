// The district safety meter the officer and the police car both show: a fill bar, a one-word label,
// its colour, the rain over the city and the scene light. The owner says which district volume it
// stands in; the meter reads that district's saved station level (for the first district also the
// rank and the helicopter alert) and shows its state.
#pragma once

#include "engine/core/Ref.hpp"

namespace engine {
class Image;
class Light;
class ParticleEffect;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class LevelLoader;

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

    // The district of the volume the owner stands in, by its tag ("region1", "region2": a station's;
    // "region": the first district), read through `levels`; any other volume changes nothing.
    // `bright`: the light while calm; `alertBlocks` as for downtown.
    void district(const engine::SceneObject& volume, LevelLoader& levels, float bright, bool alertBlocks);
    // Moves the bar towards `target` by at most kRate per second.
    void follow(float target, float dt);

private:
    // The district of a station: level 0 or less danger, 1 normal, 2 to 4 safe, above 4 unchanged.
    void station(int level, float bright);
    // The first district by its first matching row; `alertBlocks`: while the alert stands nothing else
    // is evaluated (on foot), else the other rows follow in the same call (in the car).
    void downtown(int helidanger, int baseunlock, int rank, float bright, bool alertBlocks);
    void set(const char* word, float target, float red, float green, float blue);
    void calm(const char* word, float target, float red, float green, float blue, float bright);
    void dim();
};

}  // namespace game
