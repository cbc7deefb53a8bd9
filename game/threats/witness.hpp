// A witness of a mugging: when the officer first reaches it, the suspect's mugshot flies into view
// and the suspect shows up in the street to be arrested.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"

namespace game {

class witness : public engine::Component {
public:
    // ---- Designer values -------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> mugshot;  // the suspect's picture
    engine::Ref<engine::SceneObject> suspect;

    // ---- State -------------------------------------------------------------------------------------
    engine::Vec3 fposmug;  // the mugshot's local home position
    bool muggo = false;    // the mugshot is flying home
    bool one = false;      // visited

    void mugstart();

    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<witness>& t);
};

}  // namespace game
