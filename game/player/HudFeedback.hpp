// The HUD's running account of the officer beyond the money and the rank bar: how many detainees he
// carries of how many he may, the rank he holds, and a short message when it rises. It changes no rule;
// it only shows what the officer and the save already hold.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class policemain;

class HudFeedback : public engine::Component {
public:
    // ---- Designer values -------------------------------------------------------------------------
    engine::Ref<game::policemain> officer;
    engine::Ref<engine::Text> carried;       // "3/5": detainees on the stack of the stack's capacity
    engine::Ref<engine::Text> rank;          // "警衔 2 RANK 2", the rank held (the first is 1)
    engine::Ref<engine::SceneObject> rankup;  // shown for `rankupSeconds` when the rank rises
    engine::Ref<engine::Text> rankupText;    // says the new rank as `rank` does
    float rankupSeconds = 2.5f;

    game::LevelLoader levelLoader{this};

    // The rank as the HUD says it: saved rank 0 is the player's first.
    static std::string rankText(int savedRank);

    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<HudFeedback>& t);

private:
    void showCarried();
    void showRank(bool announce);

    int shownDetainees_ = -1;
    int shownCapacity_ = -1;
    int shownRank_ = -1;
    float rankupLeft_ = 0.0f;
};

}  // namespace game
