/*
 * Checks the carried count and the rank label against the officer's fields and the saved rank. The
 * fixture replaces the scene builder, so each play() builds the city first and then a Hud canvas
 * that points at that city's officer. The tests change his fields or the save, let frames pass and
 * read the label texts.
 */
#include "game/player/HudFeedback.hpp"

#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "game/player/policemain.hpp"
#include "tests/game/player/PlayerFixture.hpp"

namespace game::testing {
namespace {

class HudFeedbackTest : public PlayerFixture {
protected:
    HudFeedbackTest() {
        sceneContent[1] = [this](engine::Scene& s) {
            buildCity(s);
            engine::SceneObject& ui = s.createObject("Hud");
            add<engine::Canvas>(ui);
            hud = &add<HudFeedback>(ui);
            hud->officer = officer;
            hud->carried = &label(s, ui, "Carried");
            hud->rank = &label(s, ui, "Rank");
            engine::SceneObject& message = uiObject(s, &ui, "RankUp");
            hud->rankup = &message;
            hud->rankupText = &label(s, message, "Text");
        };
    }

    HudFeedback* hud = nullptr;
};

TEST_F(HudFeedbackTest, TheCarriedCountFollowsTheStackAndItsCapacity) {
    play();
    EXPECT_EQ(hud->carried->text(), "0/3");
    officer->detainee = 2;
    frames(1);
    EXPECT_EQ(hud->carried->text(), "2/3");
    officer->detainee = 4;  // criminals met within the lift's second may end above capacity
    officer->capacity = 5;
    frames(1);
    EXPECT_EQ(hud->carried->text(), "4/5");
}

TEST_F(HudFeedbackTest, ARankRiseIsAnnouncedForAWhileAndAStartAtARankIsNot) {
    prefs->set("rank", 3);
    play();
    EXPECT_EQ(hud->rank->text(), "警衔 4 RANK 4") << "saved rank 0 is the first";
    EXPECT_FALSE(shown(hud->rankup)) << "starting at a rank is no rise";

    officer->ranks = 1.0f;
    // The rise is awaited as a saved rank of 4. The limit of 200 frames makes a rank that stays at
    // 3 fail at the assertion below instead of looping forever.
    for (int i = 0; i < 200 && prefs->get("rank", -1) != 4; ++i) frames(1);
    ASSERT_EQ(prefs->get("rank", -1), 4);
    frames(1);
    EXPECT_EQ(hud->rank->text(), "警衔 5 RANK 5");
    EXPECT_TRUE(shown(hud->rankup));
    EXPECT_EQ(hud->rankupText->text(), "警衔 5 RANK 5");
    // 2.0 s and then 0.6 s more put the two checks on either side of the 2.5 s limit.
    run(2.0);
    EXPECT_TRUE(shown(hud->rankup));
    run(0.6);
    EXPECT_FALSE(shown(hud->rankup)) << "gone after two and a half seconds";
}

}  // namespace
}  // namespace game::testing
