// A station's floor zone (the one implementation behind blockbase1, blockbase2 and blockbase3): while
// the officer stands in it the station's panel is up, and when he leaves, the panels go.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace game {

class StationZone : public engine::Component {
public:
    // ---- Designer values -------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> mainpanel;  // the station's hiring panel
    engine::Ref<engine::SceneObject> fpanel;     // station 1: the panel shown on entry

    // Entering counts only the officer's own body (not a trigger of his); leaving counts any of his
    // colliders, so the panels never stay up behind him.
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

protected:
    // firstPanel: entering shows fpanel (station 1) instead of mainpanel.
    explicit StationZone(bool firstPanel) : firstPanel_(firstPanel) {}

private:
    bool firstPanel_;
};

}  // namespace game
