// The star pick-ups. `stargo` pops out a little when it shows and flies to its place in the star
// display. `stargo1` waits where a criminal group was cleared; the officer touching it sends it up to
// him and on to the star display, where it counts one star of progress.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Collider;
}

namespace game {

class cameramovement;

class stargo : public engine::Component {
public:
    static constexpr float kPopSpread = 1.5f;  // units either way
    static constexpr float kPopSpeed = 4.0f;   // units per second
    static constexpr float kFlySpeed = 12.0f;

    engine::Vec3 endpos;  // the local position where it ends
    engine::Vec3 fpos, randompos;
    bool go = false, go1 = false;

    void onEnable() override;
    void update() override;

    static void describe(engine::TypeBuilder<stargo>& t);
};

class stargo1 : public engine::Component {
public:
    static constexpr float kRise = 3.0f;       // units above the officer it flies to first
    static constexpr float kUpSpeed = 10.0f;   // units per second
    static constexpr float kFlySpeed = 12.0f;

    LevelLoader levelLoader{this};
    engine::Ref<game::cameramovement> cameramovement;  // the follow camera: its target and its star point
    bool go = false, go1 = false;

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<stargo1>& t);

private:
    void arrive();
};

}  // namespace game
