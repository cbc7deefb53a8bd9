/*
 * Checks which element lies under a point and whether a finger counts as being over the UI. Hud
 * puts a panel and a caption on one canvas, and the finger tests press, run a frame and then ask,
 * since a finger has to be built into a frame's touches first. uiElementAt needs no frame: it
 * answers from the objects as they stand. What wins is settled by canvas sort order, then by
 * creation order and depth in the hierarchy.
 */
#include <functional>

#include "UiFixture.hpp"

namespace engine::testing {
namespace {

// A HUD with a 200x200 panel in the middle of a 540x960 screen (pixels 170..370 x 380..580) and a
// caption in its upper half; each case changes one thing and holds a finger at one point.
struct Hud : UiWorld {
    Hud() {
        Canvas& hud = makeCanvas("HUD");
        panel = &makeElement<Image>(hud.object(), "Panel", {0, 0}, {200, 200});
        caption = &makeElement<Text>(hud.object(), "Caption", {0, 300}, {200, 60});
    }
    bool overUiWithFingerAt(Vec2 at, int finger = 0) {
        // The finger stays down after the call, so a test can change the scene and ask again while
        // it is held.
        input.pointerDown(finger, at);
        frames();
        return ui.isPointerOverUi(finger);
    }
    Image* panel = nullptr;
    Text* caption = nullptr;
};

class PointerOverUi : public ::testing::Test, public Hud {};

struct OverCase {
    const char* name;
    std::function<void(Image& panel, Text& caption)> change;
    Vec2 at;
    bool over;
};

TEST_F(PointerOverUi, OnlyShownEnabledRaycastTargetsOfTheScreenCount) {
    const Vec2 panelCentre{270, 480};
    const Vec2 captionCentre{270, 780};
    // The panel's upper corner (370, 580) still hits and x = 371 does not, so the far edge belongs
    // to the element. An Image is a target from the start, while a Text must be marked as one.
    const OverCase cases[] = {
        {"on the panel", [](Image&, Text&) {}, panelCentre, true},
        {"on the panel's edge", [](Image&, Text&) {}, {370, 580}, true},
        {"just outside the panel", [](Image&, Text&) {}, {371, 480}, false},
        {"panel hidden", [](Image& p, Text&) { p.object().setActive(false); }, panelCentre, false},
        {"panel's image disabled", [](Image& p, Text&) { p.setEnabled(false); }, panelCentre, false},
        {"panel not a raycast target", [](Image& p, Text&) { p.raycastTarget = false; }, panelCentre, false},
        {"on a caption", [](Image&, Text&) {}, captionCentre, false},
        {"on a caption marked as a target", [](Image&, Text& c) { c.raycastTarget = true; }, captionCentre, true},
        {"canvas hidden", [](Image& p, Text&) { p.object().parent()->setActive(false); }, panelCentre, false},
        {"canvas disabled", [](Image& p, Text&) { p.object().parent()->getComponent<Canvas>()->setEnabled(false); },
         panelCentre, false},
    };
    for (const auto& c : cases) {
        // A new world per case, changed before the touch, so no hidden panel or held finger
        // carries over to the next.
        Hud fresh;
        c.change(*fresh.panel, *fresh.caption);
        EXPECT_EQ(fresh.overUiWithFingerAt(c.at), c.over) << c.name;
    }
}

TEST_F(PointerOverUi, InactiveParentHidesItsChildren) {
    Image& icon = makeElement<Image>(panel->object(), "Icon", {0, 0}, {40, 40});
    // With the panel itself out of the way, a hit can come from the icon alone.
    panel->raycastTarget = false;
    EXPECT_TRUE(overUiWithFingerAt({270, 480}));
    EXPECT_EQ(ui.uiElementAt({270, 480}), &icon.object());
    // No frame runs between this and the check: the held finger stops counting as soon as the
    // parent is hidden.
    panel->object().setActive(false);
    EXPECT_FALSE(ui.isPointerOverUi(0));
}

TEST_F(PointerOverUi, EachFingerIsAskedAboutOnItsOwnAndTheDefaultPointerIsFingerZero) {
    input.pointerDown(0, {20, 20});
    input.pointerDown(1, {270, 480});
    frames();
    EXPECT_FALSE(ui.isPointerOverUi(0));
    EXPECT_TRUE(ui.isPointerOverUi(1));
    EXPECT_FALSE(ui.isPointerOverUi());
    EXPECT_FALSE(ui.isPointerOverUi(7));  // not down

    // A finger still counts on its release frame, where the joystick handles the release.
    input.pointerUp(1, {270, 480});
    input.pointerMove(0, {270, 480});
    frames();
    EXPECT_TRUE(ui.isPointerOverUi(1));
    EXPECT_TRUE(ui.isPointerOverUi());
    // The release frame is over after this step, so finger 1 is gone though nothing moved.
    frames();
    EXPECT_FALSE(ui.isPointerOverUi(1));
}

TEST_F(UiTest, TopmostElementIsFoundBySortOrderThenHierarchy) {
    Canvas& front = makeCanvas("Front", 5);
    Canvas& back = makeCanvas("Back", 0);
    Canvas& later = makeCanvas("Later", 0);
    Image& popup = makeElement<Image>(front.object(), "Popup", {0, 0}, {100, 100});
    Image& bg = makeElement<Image>(back.object(), "Background", {0, 0}, {400, 400});
    // First covers x 320..420, Second 340..440 and Child 315..345. So x = 380 is in both siblings,
    // 330 in First and Child, and 342 in all three, where Second wins over the child.
    Image& first = makeElement<Image>(back.object(), "First", {100, 0}, {100, 100});
    Image& second = makeElement<Image>(back.object(), "Second", {120, 0}, {100, 100});
    Image& child = makeElement<Image>(first.object(), "Child", {-40, 0}, {30, 30});
    Image& corner = makeElement<Image>(later.object(), "Corner", {-150, 0}, {20, 20});

    EXPECT_EQ(ui.uiElementAt({270, 480}), &popup.object()) << "higher sort order wins though it comes first";
    EXPECT_EQ(ui.uiElementAt({380, 480}), &second.object()) << "later sibling is drawn over the earlier";
    EXPECT_EQ(ui.uiElementAt({330, 480}), &child.object()) << "child is drawn over its parent";
    EXPECT_EQ(ui.uiElementAt({342, 480}), &second.object()) << "a later sibling covers an earlier one's children";
    EXPECT_EQ(ui.uiElementAt({120, 480}), &corner.object()) << "later canvas of equal order is on top";
    EXPECT_EQ(ui.uiElementAt({100, 400}), &bg.object());
    EXPECT_EQ(ui.uiElementAt({10, 10}), nullptr);

    // Sorted bottom to top, and canvases of equal order keep the order they were made in.
    std::vector<Canvas*> order = ui.canvases();
    EXPECT_EQ(order, (std::vector<Canvas*>{&back, &later, &front}));

    popup.object().setActive(false);
    EXPECT_EQ(ui.uiElementAt({270, 480}), &bg.object());
}

TEST_F(UiTest, ScreenCentreOfAnElementIsWhereATapHitsIt) {
    screen = {1080, 1920};
    Canvas& hud = makeCanvas("HUD");
    Image& button = makeElement<Image>(hud.object(), "Close", {200, -400}, {80, 40});
    std::optional<Vec2> centre = ui.screenCentreOf(button.object());
    ASSERT_TRUE(centre.has_value());
    // The scale is 2, so the centre is 540 + 200 * 2 = 940 and 960 - 400 * 2 = 160.
    EXPECT_TRUE(approximately(*centre, {940, 160}));
    EXPECT_EQ(ui.uiElementAt(*centre), &button.object());
    EXPECT_TRUE(approximately(*ui.screenCentreOf(hud.object()), {540, 960}));

    LogCapture log;
    // Has neither a canvas nor a UiRect, and the missing canvas is what gets reported.
    SceneObject& loose = scene().createObject("Loose");
    SceneObject& bare = scene().createObject("Bare", &hud.object());
    EXPECT_FALSE(ui.screenCentreOf(loose).has_value());
    EXPECT_FALSE(ui.screenCentreOf(bare).has_value());
    EXPECT_TRUE(log.contains("screenCentreOf: /Loose is not under a Canvas"));
    EXPECT_TRUE(log.contains("screenCentreOf: /HUD/Bare has no UiRect"));
}

TEST_F(UiTest, ElementThatCannotBePlacedIsReportedWhenItWakes) {
    LogCapture log;
    makeCanvas("HUD");
    // The object is active, so adding the component wakes it at once and the report is made here,
    // without a frame.
    scene().createObject("Icon", scene().findByPath("/HUD")).addComponent<Image>();
    scene().createObject("Floating").addComponent<Text>();
    EXPECT_TRUE(log.contains("Image on /HUD/Icon has no UiRect: it cannot be placed and catches no touches"));
    EXPECT_TRUE(log.contains("Text on /Floating is not under a Canvas"));
}

}  // namespace
}  // namespace engine::testing
