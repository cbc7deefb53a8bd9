/*
 * Checks the arithmetic that turns a UiRect's anchors, pivot, position and size into screen
 * pixels, and the way back when a screen position is set. Pixels count from the lower-left corner
 * with y growing upwards, and sizes in canvas units are multiplied by the canvas scale. The tests
 * change fields directly and ask at once, without running frames. The later ones cover a rect with
 * no canvas, a world-space panel and canvas values that are out of range.
 */
#include <cmath>

#include "UiFixture.hpp"

namespace engine::testing {
namespace {

void expectRect(const Rect& got, const Rect& want, const std::string& label) {
    EXPECT_NEAR(got.min.x, want.min.x, 1e-3) << label;
    EXPECT_NEAR(got.min.y, want.min.y, 1e-3) << label;
    EXPECT_NEAR(got.max.x, want.max.x, 1e-3) << label;
    EXPECT_NEAR(got.max.y, want.max.y, 1e-3) << label;
}

struct PlacementCase {
    const char* name;
    Vec2 screen;  // the reference resolution is 540x960 throughout
    float match;
    // Position and size are in canvas units. Size is added to the span between the anchors:
    // anchors 0..1 with size -20 on a 540 wide canvas give 520, which is 10..530.
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect pixels;
    float scale;
};

TEST_F(UiTest, ElementsArePlacedFromAnchorsPivotAndCanvasScale) {
    // The width ratio is 1080 / 540 = 2 and the height ratio 960 / 960 = 1. Half way between them
    // is 2^0.5 * 1^0.5 = 1.414, not the plain average 1.5, so 100 units span about 141 pixels.
    const float r2 = std::sqrt(2.0f);
    // In the top-left pivot case the anchor is at (270, 0) and the position lifts the pivot to
    // (270, 100). The element hangs from there to the right and down, so 100x40 covers 270..370 x
    // 60..100.
    const PlacementCase cases[] = {
        {"centred", {540, 960}, 0, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {{220, 430}, {320, 530}}, 1},
        {"centred, screen twice the reference", {1080, 1920}, 0, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100},
         {{440, 860}, {640, 1060}}, 2},
        {"lower-left anchor and pivot", {1080, 1920}, 0, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
         {{20, 40}, {220, 140}}, 2},
        {"upper-right anchor and pivot, inset", {540, 960}, 0, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 80},
         {{450, 870}, {530, 950}}, 1},
        {"stretched with a margin", {540, 960}, 0, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20},
         {{10, 10}, {530, 950}}, 1},
        {"top-left pivot on a bottom-centre anchor", {540, 960}, 0, {.5f, 0}, {.5f, 0}, {0, 1}, {0, 100}, {100, 40},
         {{270, 60}, {370, 100}}, 1},
        {"wide screen matched on width", {1080, 960}, 0, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100},
         {{440, 380}, {640, 580}}, 2},
        {"wide screen matched on height", {1080, 960}, 1, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100},
         {{490, 430}, {590, 530}}, 1},
        {"wide screen matched half way", {1080, 960}, .5f, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100},
         {{540 - 50 * r2, 480 - 50 * r2}, {540 + 50 * r2, 480 + 50 * r2}}, r2},
        {"horizontal band on a scaled canvas", {1080, 1920}, 0, {0, .5f}, {1, .5f}, {.5f, .5f}, {0, 0}, {0, 60},
         {{0, 900}, {1080, 1020}}, 2},
    };
    Canvas& canvas = makeCanvas("HUD");
    for (const auto& c : cases) {
        // The screen changes between cases under one canvas, so scale and rects must follow the
        // current size and not one kept from the case before.
        screen.width = static_cast<int>(c.screen.x);
        screen.height = static_cast<int>(c.screen.y);
        canvas.matchWidthOrHeight = c.match;
        UiRect& r = makeRect(canvas.object(), c.name);
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.position;
        r.sizeDelta = c.size;
        expectRect(r.screenRect(), c.pixels, c.name);
        EXPECT_NEAR(r.canvasScale(), c.scale, 1e-5) << c.name;
    }
}

TEST_F(UiTest, ChildrenAreLaidOutInTheirParentAndScaledWithIt) {
    Canvas& canvas = makeCanvas("HUD");
    UiRect& panel = makeRect(canvas.object(), "Panel", {0, 0}, {200, 200});
    // 200 units at half scale leave 100 pixels, 220..320 across. The badge inherits the factor: 50
    // becomes 25, hence 295..320.
    panel.object().setLocalScale({0.5f, 0.5f, 1});
    // An object without a UiRect between two elements is passed through.
    SceneObject& group = scene().createObject("Group", &panel.object());
    UiRect& badge = makeRect(group, "Badge", {0, 0}, {50, 50});
    badge.anchorMin = badge.anchorMax = badge.pivot = {1, 1};

    expectRect(panel.screenRect(), {{220, 430}, {320, 530}}, "panel");
    expectRect(badge.screenRect(), {{295, 505}, {320, 530}}, "badge in the panel's upper-right corner");
}

TEST_F(UiTest, JoystickBaseMovesUnderTheFingerKeepingItsDepthAndTheKnobReturnsToItsCentre) {
    screen = {1080, 1920};
    Canvas& canvas = makeCanvas("HUD");
    UiRect& base = makeRect(canvas.object(), "Base", {0, 0}, {180, 180});
    base.anchorMin = base.anchorMax = {0, 0};
    // A depth is set so the check below can tell that moving the base in screen space leaves z
    // alone.
    base.object().setLocalPosition({0, 0, 5});
    UiRect& knob = makeRect(base.object(), "Knob", {0, 0}, {60, 60});

    base.setScreenPosition({300, 400});
    EXPECT_TRUE(approximately(base.screenPosition(), {300, 400}));
    expectRect(base.screenRect(), {{120, 220}, {480, 580}}, "base");
    EXPECT_EQ(base.object().localPosition().z, 5.0f);

    knob.setScreenPosition({380, 410});
    EXPECT_TRUE(approximately(knob.screenPosition(), {380, 410}));
    // (380 - 300) / 2 = 40 and (410 - 400) / 2 = 5, measured from the base's centre.
    EXPECT_TRUE(approximately(knob.localPosition(), {40, 5}));  // canvas units: pixels / 2
    knob.setLocalPosition({0, 0});
    EXPECT_TRUE(approximately(knob.screenPosition(), {300, 400}));
    EXPECT_FLOAT_EQ(knob.canvasScale(), 2.0f);
}

TEST_F(UiTest, RectOutsideAnyCanvasWarnsOnceAndStaysWhereItIs) {
    LogCapture log;
    UiRect& stray = scene().createObject("Stray").addComponent<UiRect>();
    stray.anchoredPosition = {7, 8};
    stray.setScreenPosition({100, 100});
    stray.setScreenPosition({200, 200});
    EXPECT_EQ(stray.anchoredPosition, (Vec2{7, 8}));
    EXPECT_EQ(stray.screenRect(), Rect{});
    EXPECT_EQ(log.count("UiRect on /Stray is not under a Canvas; setScreenPosition has no effect"), 1);
    EXPECT_EQ(log.records().size(), 1u);
    EXPECT_FLOAT_EQ(stray.canvasScale(), 1.0f);
}

TEST_F(UiTest, WorldSpacePanelKeepsItsSizeAndIsPlacedByItsObject) {
    Canvas& panel = makeCanvas("CellLabel");
    panel.worldSpace = true;
    panel.worldSize = {2, 1};
    panel.pixelsPerUnit = 100;
    panel.object().setPosition({10, 3, -4});
    panel.object().setLocalScale({2, 2, 2});
    Text& label = makeElement<Text>(panel.object(), "Count", {0, 0}, {200, 100});
    label.setText("3/6\n罪犯");

    EXPECT_EQ(panel.size(), (Vec2{200, 100}));
    EXPECT_FLOAT_EQ(panel.scaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(panel.horizontalScale(), 0.02f);  // world units per panel pixel along x
    expectRect(label.object().getComponent<UiRect>()->screenRect(), {{0, 0}, {200, 100}}, "label in panel pixels");
    // Pixels are measured from the panel's middle, which sits at the object's position: the corner
    // is 100 right and 50 up, times 0.02, so 2 and 1 units away.
    Vec3 centre = panel.panelToWorld({100, 50});
    Vec3 corner = panel.panelToWorld({200, 100});
    EXPECT_TRUE(approximately(centre, {10, 3, -4}));
    EXPECT_TRUE(approximately(corner, {12, 4, -4}));

    // The desktop finds it among the shown canvases; it is no touch target and has no screen place.
    std::vector<Canvas*> shown = ui.canvases();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], &panel);
    LogCapture log;
    EXPECT_FALSE(ui.screenCentreOf(label.object()).has_value());
    EXPECT_TRUE(log.contains("/CellLabel/Count is on a world-space canvas"));
}

TEST_F(UiTest, BadCanvasValuesAreClampedWithAWarningNamingTheCanvas) {
    LogCapture log;
    SceneObject& o = scene().createObject("Menu");
    // Kept inactive while the bad values go in, because they are checked when the canvas wakes;
    // setActive(true) below is what brings out the clamping.
    o.setActive(false);
    Canvas& c = o.addComponent<Canvas>();
    c.matchWidthOrHeight = 3;
    c.referenceResolution = {0, 960};
    o.setActive(true);
    EXPECT_EQ(c.matchWidthOrHeight, 1.0f);
    EXPECT_EQ(c.referenceResolution, (Vec2{540, 960}));
    EXPECT_TRUE(log.contains("Canvas on /Menu: matchWidthOrHeight 3.000000 is outside 0..1; clamped"));
    EXPECT_TRUE(log.contains("Canvas on /Menu: referenceResolution must be positive"));
}

}  // namespace
}  // namespace engine::testing
