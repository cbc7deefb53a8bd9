/*
 * Drives the loading bar and the play button on a hand-built two-scene game: scene 0 holds the
 * bar, its fill image, its percent label and a hidden play button, and scene 1 holds a single city
 * object. The first test steps the clock and follows the bar from empty to hidden. The second
 * waits for the button and uses it to change scenes. Both reach the bar through a pointer that is
 * good only while scene 0 is loaded.
 */
#include "game/progress/loading.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/progress/loadfuckingscene.hpp"
#include "tests/game/services/AdsFixture.hpp"

namespace game::testing {
namespace {

class LoadingTest : public AdsFixture {
protected:
    LoadingTest() {
        sceneContent[0] = [this](engine::Scene& s) {
            engine::SceneObject& ui = canvas(s, nullptr, "Canvas");
            engine::SceneObject& screen = uiObject(s, &ui, "Loading");
            auto& bar = add<loading>(screen);
            bar.loadingImage = &add<engine::Image>(uiObject(s, &screen, "Bar"));
            bar.percent = &label(s, screen, "Percent");
            engine::SceneObject& play = uiObject(s, &ui, "Play");
            add<loadfuckingscene>(play);
            // Hidden here, so a test that later finds the button active knows the bar switched it
            // on through whenLoaded.
            play.setActive(false);
            bar.whenLoaded = &play;
        };
        sceneContent[1] = [](engine::Scene& s) { s.createObject("City"); };
        load(0);
        // Not kept from the builder: the bar's own background load builds this scene once more.
        bar = engine.scene().findByPath("/Canvas/Loading")->getComponent<loading>();
    }
    loading* bar = nullptr;
};

TEST_F(LoadingTest, TheBarFillsAt014ASecondInWholePercentsAndHidesWhenFullWithoutLeaving) {
    frames(1, 0.1f);
    EXPECT_EQ(bar->loadingImage->fillAmount(), 0.0f) << "the background load reports at the end of the first frame";
    std::string last = bar->percent->text();
    int changes = 0;
    double fullAt = -1;
    // At 0.1 s a frame the bar gains 0.014, so 72 steps fill it. The cap of 100 frames ends the
    // loop if it never hides, and fullAt then stays at -1 and fails the time check.
    for (int i = 0; i < 100 && fullAt < 0; ++i) {
        frames(1, 0.1f);
        EXPECT_FLOAT_EQ(bar->loadingImage->fillAmount(), bar->currentValue);
        EXPECT_EQ(bar->targetValue, 1.0f) << "a held-back load stops at 0.9, which counts as done";
        const std::string& text = bar->percent->text();
        // The cast drops the fraction: after 71 steps 0.994 reads "99%", so "100%" appears only
        // with a full bar.
        EXPECT_EQ(text, std::to_string(static_cast<int>(bar->currentValue * 100.0f)) + "%");
        EXPECT_EQ(text.find('.'), std::string::npos);
        if (text != last) {
            ++changes;
            last = text;
        }
        if (!bar->object().activeSelf()) fullAt = now();
    }
    EXPECT_NEAR(bar->currentValue, 1.0f, 1e-6f);
    EXPECT_EQ(last, "100%");
    EXPECT_NEAR(fullAt, 0.1 + 1.0 / 0.14, 0.1 + 1e-6) << "about 7.1 s from empty to full";
    EXPECT_GT(changes, 50);
    EXPECT_TRUE(engine.scene().findByPath("/Canvas/Play")->activeSelf());
    frames(10);
    EXPECT_EQ(engine.scene().buildIndex(), 0) << "the bar never switches scenes itself";
}

TEST_F(LoadingTest, PlayReplacesTheStartSceneWithTheCity) {
    frames(80, 0.1f);
    engine::SceneObject& play = *engine.scene().findByPath("/Canvas/Play");
    ASSERT_TRUE(play.activeSelf());
    // A shared copy, because loadon() replaces the scene that owns the bar, and the bar must not
    // be read after that.
    std::shared_ptr<engine::AsyncSceneLoad> held = bar->loadOperation;
    play.getComponent<loadfuckingscene>()->loadon();
    EXPECT_EQ(engine.scene().buildIndex(), 1);
    EXPECT_NE(engine.scene().findByPath("/City"), nullptr);
    EXPECT_TRUE(held->discarded()) << "the held background load is never activated";
}

}  // namespace
}  // namespace game::testing
