// What the weapon shop's two panels share: three rows of firearms, each unlocked with money or
// rewarded videos, upgraded once with money and selected for the officer (saved under "gunpick").
// A row's state key holds 0 locked, 1 unlocked, 2 upgraded. The panels differ in their catalogue
// (one table each) and in a few steps of their own, which the variant names.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/services/LifetimeToken.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/state/LevelLoader.hpp"

namespace game {

class policemain;

class GunPanel : public engine::Component {
public:
    struct Row {
        Key state;
        int pick;                    // the selection value
        int upgrade;                 // upgrade price
        int unlock = 0;              // unlock price; 0: the row starts unlocked and is never bought
        std::optional<Key> video = {};  // videos counted towards the row instead of the unlock price
        int videos = 0;              // how many unlock it
        const char* placement = nullptr;  // written into the video request; none: the previous one stays
        const char* shortTag = nullptr;   // the video tag while money is short; none: "count/videos"
    };
    struct Variant {
        std::array<Row, 3> rows;
        bool drawsGuns;              // the refresh ends by showing the selected gun in the officer's hand
        bool upgradeHintNeedsPrompt; // row 0's upgrade hint at rank 4 only while the prompts are awake
        bool upgradeHintTargets;     // row 0's upgrade hint also enables the officer's indicators
        int rewardHintRank;          // a video that unlocks a row gives the hint at this rank; -1 never
    };

    LevelLoader levelLoader{this};

    // ---- Scene references ------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> police;  // the officer; found by the tag "police" while unset
    std::vector<engine::Ref<engine::Image>> checks;         // each row's selection mark
    std::vector<engine::Ref<engine::SceneObject>> gunbut;   // the row buttons (bound in the scene)
    std::vector<engine::Ref<engine::Text>> moneytext;       // each row's price tag
    std::vector<engine::Ref<engine::Text>> rewardstext;     // the video tags of rows 1 and 2
    std::vector<engine::Ref<engine::SceneObject>> equip;    // each row's upgraded mark
    std::vector<engine::Ref<engine::SceneObject>> gunlevel; // each row's unlocked-level mark
    engine::Ref<engine::SceneObject> nomoney;               // a notice nomo() hides

    // Refreshes the rows, the marks and (for a selection on this panel) the officer's held flags.
    void activechecks();
    // The row buttons and the video rewards of rows 1 and 2.
    void pistolon() { tapFirst(); }
    void assaulton() { tap(1); }
    void shotgunon() { tap(2); }
    void m16reward() { reward(1); }
    void shotgunreward() { reward(2); }
    void nomo();
    void Loadgun() { levelLoader.load(Key::gunpick); }
    void Savegun() { levelLoader.save(Key::gunpick); }

    static constexpr int kRows = 3;

protected:
    explicit GunPanel(const Variant& variant) : variant_(variant) {}

    template <class T>
    static void describePanel(engine::TypeBuilder<T>& t) {
        t.field("police", &T::police).field("checks", &T::checks).field("gunbut", &T::gunbut)
            .field("moneytext", &T::moneytext).field("rewardstext", &T::rewardstext)
            .field("equip", &T::equip).field("gunlevel", &T::gunlevel).field("nomoney", &T::nomoney)
            .op("activechecks", &T::activechecks).op("pistolon", &T::pistolon)
            .op("assaulton", &T::assaulton).op("shotgunon", &T::shotgunon)
            .op("m16reward", &T::m16reward).op("shotgunreward", &T::shotgunreward)
            .op("nomo", &T::nomo).op("Loadgun", &T::Loadgun).op("Savegun", &T::Savegun);
    }

private:
    policemain* officer();
    void refreshRow(int i);
    void tapFirst();
    void tap(int i);
    void offerVideo(int i);
    void reward(int i);
    void select(int i);
    void hint(bool targets);

    const Variant& variant_;
    engine::LifetimeToken lifetime_;  // drops a reward that arrives after the panel is gone
};

}  // namespace game
