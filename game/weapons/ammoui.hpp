// The weapon shop's two panels: the first (pistol, assault rifle, shotgun; selections 0 to 2) lies
// under the shop's pad, which refreshes it whenever the officer steps on; the second (desert eagle,
// rifle, second shotgun; selections 3 to 5) refreshes when it first shows and after its own taps.
#pragma once

#include "game/weapons/GunPanel.hpp"

namespace game {

class ammoui : public GunPanel {
public:
    ammoui();

    engine::Ref<engine::SceneObject> ammopanel, selfpanel;  // the two sub-panels, one shown at a time

    void ammo();   // shows ammopanel, hides selfpanel
    void self();   // the reverse
    // Hides this panel and closes the pad above it.
    void closepanel();

    static void describe(engine::TypeBuilder<ammoui>& t);
};

class ammoui1 : public GunPanel {
public:
    ammoui1();

    void start() override { activechecks(); }

    static void describe(engine::TypeBuilder<ammoui1>& t) { describePanel(t); }
};

}  // namespace game
