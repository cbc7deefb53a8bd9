/*
 * Supplies the two gun panels with their catalogues and gives the first one its sub-panel switch
 * and close button. The constructors hand a table to GunPanel, which does the buying and selecting
 * from it.
 */
#include "game/weapons/ammoui.hpp"

#include "engine/core/SceneObject.hpp"
#include "game/common/Show.hpp"
#include "game/weapons/ammo.hpp"

namespace game {

namespace {

using Row = GunPanel::Row;

// Picks must rise by one from row 0, because the panel takes pick minus the first pick as the row
// index. Row 0 has no unlock price, so it is never bought.
const GunPanel::Variant kFirst{
    .rows = {{
        Row{.state = Key::gun1, .pick = 0, .upgrade = 200},
        Row{.state = Key::gun2, .pick = 1, .upgrade = 250, .unlock = 950, .video = Key::M16ad, .videos = 1,
            .placement = "gunReward", .shortTag = "领取"},
        Row{.state = Key::gun3, .pick = 2, .upgrade = 300, .unlock = 1500, .video = Key::shotgunad, .videos = 2},
    }},
    .drawsGuns = true,
    .upgradeHintNeedsPrompt = true,
    .upgradeHintTargets = false,
    .rewardHintRank = 2,
};

// Starts at 3, where the first table ends: pick 5 is row 2 here.
const GunPanel::Variant kSecond{
    .rows = {{
        Row{.state = Key::gun4, .pick = 3, .upgrade = 500, .unlock = 600},
        Row{.state = Key::gun5, .pick = 4, .upgrade = 550, .unlock = 1500, .video = Key::riflead, .videos = 2},
        Row{.state = Key::gun6, .pick = 5, .upgrade = 600, .unlock = 2000, .video = Key::shotgun1ad, .videos = 3,
            .placement = "gunReward"},
    }},
    .drawsGuns = false,
    .upgradeHintNeedsPrompt = false,
    .upgradeHintTargets = true,
    .rewardHintRank = -1,
};

}  // namespace

// GunPanel keeps only a reference, so the table must outlive the panel; at namespace scope it
// does.
ammoui::ammoui() : GunPanel(kFirst) {}
ammoui1::ammoui1() : GunPanel(kSecond) {}

void ammoui::describe(engine::TypeBuilder<ammoui>& t) {
    describePanel(t);
    t.field("ammopanel", &ammoui::ammopanel).field("selfpanel", &ammoui::selfpanel)
        .op("ammo", &ammoui::ammo).op("self", &ammoui::self).op("closepanel", &ammoui::closepanel);
}

void ammoui::ammo() {
    show(ammopanel, true);
    show(selfpanel, false);
}

void ammoui::self() {
    show(ammopanel, false);
    show(selfpanel, true);
}

void ammoui::closepanel() {
    object().setActive(false);
    // "class" is needed because the member function ammo() hides the type's name.
    if (auto* pad = object().getComponentInParent<class ammo>()) pad->close();
}

}  // namespace game
