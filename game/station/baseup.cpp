/*
 * Supplies the first station's slot table to the shared StationPanel code; the constructor and
 * describe use the same table, so the registered fields match the slots the panel works with.
 */
#include "game/station/baseup.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/station/StationLevel.hpp"

namespace game {

namespace {

// Slots in declaration order: name, values, saved level, opening station level, gunman, character,
// money only for the first hire.
const StationPanelDesign& stationDesign() {
    // Static because StationPanel keeps only a reference to the design, which must outlive each
    // panel. At station level 2, for example, helper1, helper2 and gunman1 are open.
    static const StationPanelDesign d{
        .levelField = "baseupgrade",
        .levelKey = Key::baseunlock,
        .placement = "Station1-Upgrade",
        .levelByVideo = false,
        .officers = 4,
        .slots = {
            {"helper1", &StationPanel::helper1, Key::policehelp1, 1, false, 0, true},
            {"helper2", &StationPanel::helper2, Key::policehelp2, 2, false, 1, false},
            {"gunman1", &StationPanel::gunman1, Key::gunman1, 2, true, 0, false},
            {"helper3", &StationPanel::helper3, Key::policehelp3, 3, false, 2, false},
            {"gunman2", &StationPanel::gunman2, Key::gunman2, 4, true, 1, false},
            {"helper4", &StationPanel::helper4, Key::policehelp4, 4, false, 3, false},
        },
    };
    return d;
}

}  // namespace

baseup::baseup() : StationPanel(stationDesign()) {}

void baseup::describe(engine::TypeBuilder<baseup>& t) { describePanel(t, stationDesign()); }

}  // namespace game
