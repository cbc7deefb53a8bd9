#include "game/station/baseup2.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/station/StationLevel.hpp"

namespace game {

namespace {

// Slots in declaration order: name, values, saved level, opening station level, gunman, character,
// money only for the first hire.
const StationPanelDesign& stationDesign() {
    static const StationPanelDesign d{
        .levelField = "baseupgrade2",
        .levelKey = Key::baseunlock2,
        .placement = "Station3-Upgrade",
        .levelByVideo = true,
        .officers = 3,
        .slots = {
            {"helper1", &StationPanel::helper1, Key::policehelp7, 1, false, 0, false},
            {"gunman1", &StationPanel::gunman1, Key::gunman5, 2, true, 0, false},
            {"helper2", &StationPanel::helper2, Key::policehelp8, 2, false, 1, false},
            {"gunman2", &StationPanel::gunman2, Key::gunman6, 3, true, 1, false},
            {"helper3", &StationPanel::helper3, Key::policehelp9, 3, false, 2, false},
        },
    };
    return d;
}

}  // namespace

baseup2::baseup2() : StationPanel(stationDesign()) {}

void baseup2::describe(engine::TypeBuilder<baseup2>& t) { describePanel(t, stationDesign()); }

}  // namespace game
