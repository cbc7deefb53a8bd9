// The ad overlay: its child 0 warns with a countdown during the last four seconds of the interstitial
// cooldown; its child 1 is the first-ad countdown panel that InterstitialManager drives.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Text;
}

namespace game {

class adAnnounce : public engine::Component {
public:
    // Designer values.
    engine::Ref<engine::Text> timer;  // the warning's label, inside child 0

    LevelLoader levelLoader{this};

    // Child 1 shown with its label reading "0:0" followed by seconds (0:04 ... 0:01).
    void showCountdown(int seconds);
    void hideCountdown();

    // Child 0: shown from 33 s after the last ad with "0:04" ... "0:01", then "广告"; hidden while no
    // interstitial has been allowed yet ("mc" is 0) and during the second after an ad.
    void update() override;

    static void describe(engine::TypeBuilder<adAnnounce>& t);
};

}  // namespace game
