#include "game/station/baseup1.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/station/StationLevel.hpp"

namespace game {

namespace {

// Slots in declaration order: name, values, saved level, opening station level, gunman, character,
// money only for the first hire.
const StationPanelDesign& stationDesign() {
    static const StationPanelDesign d{
        .levelField = "baseupgrade1",
        .levelKey = Key::baseunlock1,
        .placement = "Station2-Upgrade",
        .levelByVideo = false,
        .officers = 2,
        .slots = {
            {"helper1", &StationPanel::helper1, Key::policehelp5, 1, false, 0, false},
            {"gunman1", &StationPanel::gunman1, Key::gunman3, 2, true, 0, false},
            {"helper2", &StationPanel::helper2, Key::policehelp6, 2, false, 1, false},
            {"gunman2", &StationPanel::gunman2, Key::gunman4, 3, true, 1, false},
        },
    };
    return d;
}

}  // namespace

baseup1::baseup1() : StationPanel(stationDesign()) {}

void baseup1::describe(engine::TypeBuilder<baseup1>& t) { describePanel(t, stationDesign()); }

}  // namespace game
