/*
 * Checks the values that UI components hold: how out of range numbers are clamped, how text is
 * kept and split, how named choices are parsed and how installUi orders its systems. Values reach
 * a component in two ways here: through its setters, which clamp at once, and through registry
 * fields set before the component joins the scene, as loaded() does, where the clamping shows
 * after attach. Several checks pair the resulting value with the warning that names the object.
 */
#include <cmath>
#include <limits>

#include "UiFixture.hpp"

namespace engine::testing {
namespace {

class NoObjects : public RefResolver {
public:
    // The fields set in these tests hold plain values, so no path has to lead to an object.
    SceneObject* resolveObject(const std::string&) override { return nullptr; }
};

// A component made by the registry with scene values set before it joins the scene, as a scene file does.
template <class T> T& loaded(UiWorld& w, SceneObject& o, const char* type, const nlohmann::json& fields) {
    // type must be the registered name of T, because the cast at the end is unchecked.
    auto owned = w.engine.types().find(type)->create();
    NoObjects none;
    for (const auto& [name, value] : fields.items()) owned->typeInfo()->field(name)->set(*owned, value, none);
    // attach() takes ownership, and only now does the component have an object whose path a
    // warning can name.
    return static_cast<T&>(o.attach(std::move(owned)));
}

class UiValues : public UiTest {
protected:
    UiValues() { hud = &makeCanvas("HUD").object(); }
    SceneObject* hud = nullptr;
};

TEST_F(UiValues, FillAmountIsClampedOnEverySet) {
    struct Case {
        float start, step, expected;
    };
    const Case cases[] = {
        {0.5f, 0.7f, 1.0f},     // set 1.2
        {0.5f, -0.6f, 0.0f},    // set -0.1
        {1.0f, 0.02f, 1.0f},    // heal at full
        {0.99f, 0.02f, 1.0f},   // heal past full
        {0.01f, -0.25f, 0.0f},  // hit past empty
        {0.5f, 0.02f, 0.52f},
    };
    Image& bar = makeElement<Image>(*hud, "Health");
    for (const auto& c : cases) {
        bar.setFillAmount(c.start);
        bar.setFillAmount(bar.fillAmount() + c.step);
        EXPECT_EQ(bar.fillAmount(), c.expected) << c.start << " + " << c.step;
    }
    LogCapture log;
    // Comparisons with NaN are false, so a plain clamp lets it through; it needs a case of its
    // own.
    bar.setFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(bar.fillAmount(), 0.0f);
    EXPECT_TRUE(log.contains("Image on /HUD/Health: fill amount set to NaN; 0 used"));
}

TEST_F(UiValues, OutOfRangeSceneValuesAreClampedWithAWarningNamingTheObject) {
    LogCapture log;
    Image& bar = loaded<Image>(*this, makeRect(*hud, "Rank").object(), "Image", {{"fillAmount", 1.5}});
    Slider& wave = loaded<Slider>(*this, makeRect(*hud, "Wave").object(), "Slider", {{"value", -2}});
    Text& title = loaded<Text>(*this, makeRect(*hud, "Title").object(), "Text", {{"fontSize", 0}});
    EXPECT_EQ(bar.fillAmount(), 1.0f);
    EXPECT_EQ(wave.value(), 0.0f);
    EXPECT_EQ(title.fontSize, 1);
    EXPECT_TRUE(log.contains("Image on /HUD/Rank: fillAmount 1.500000 is outside 0..1; clamped"));
    EXPECT_TRUE(log.contains("Slider on /HUD/Wave: value -2.000000 is outside 0.000000..1.000000; clamped"));
    EXPECT_TRUE(log.contains("Text on /HUD/Title: fontSize 0 is below 1; 1 used"));
}

TEST_F(UiValues, SliderValueStaysInsideItsRange) {
    Slider& s = makeElement<Slider>(*hud, "Deads");
    s.setValue(1.5f);
    EXPECT_EQ(s.value(), 1.0f);
    s.setValue(-0.5f);
    EXPECT_EQ(s.value(), 0.0f);
    s.setValue(0.25f);
    EXPECT_EQ(s.value(), 0.25f);

    // The old value 0.25 lies below the new range and moves up to 2. With 3 set next, (3 - 2) / (4
    // - 2) = 0.5.
    s.setRange(2, 4);
    EXPECT_EQ(s.value(), 2.0f) << "re-clamped into the new range";
    s.setValue(3);
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.5f);

    LogCapture log;
    // Reversed ends collapse to the first one, 5, and the value with them. The normalized value is
    // then 0, where (5 - 5) / (5 - 5) would be NaN.
    s.setRange(5, 1);
    EXPECT_TRUE(log.contains("Slider on /HUD/Deads: range 5.000000..1.000000 is not a range"));
    EXPECT_EQ(s.minValue(), 5.0f);
    EXPECT_EQ(s.maxValue(), 5.0f);
    EXPECT_EQ(s.value(), 5.0f);
    EXPECT_EQ(s.normalizedValue(), 0.0f);
}

TEST_F(UiValues, TextIsKeptByteExactAndSplitAtLineBreaks) {
    Text& label = makeElement<Text>(*hud, "Prison");
    const std::string chinese = "带来\n罪犯";
    label.setText(chinese);
    EXPECT_EQ(label.text(), chinese);
    // Four characters of three bytes each and one line break: 4 * 3 + 1 = 13.
    EXPECT_EQ(label.text().size(), 13u);
    EXPECT_EQ(label.lines(), (std::vector<std::string_view>{"带来", "罪犯"}));
    // A break at the end starts one more line, which is empty.
    label.setText("3/6\n");
    EXPECT_EQ(label.lines(), (std::vector<std::string_view>{"3/6", ""}));
    label.setText("");
    EXPECT_EQ(label.lines(), (std::vector<std::string_view>{""}));

    LogCapture log;
    const std::string broken = "\xE5\xB8";  // the first two bytes of 带
    label.setText(broken);
    EXPECT_EQ(label.text(), broken);
    EXPECT_TRUE(log.contains("Text on /HUD/Prison: text is not valid UTF-8"));
}

TEST(Utf8, WellFormedTextIsTellableFromBrokenText) {
    struct Case {
        const char* bytes;
        bool valid;
    };
    // The last string in the table is written in two pieces because a hex escape takes in as many
    // hex digits as follow, and \xE7b would swallow the b.
    const Case cases[] = {
        {"HIRE OFFICER", true},     {"需要更多钱", true},       {"€ \xF0\x9F\x9A\x93", true},
        {"\xC0\x80", false},        // overlong NUL
        {"\xED\xA0\x80", false},    // surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xE7\xBD", false},        // cut short
        {"\x80", false},            // lone continuation
        {"a\xE7" "b", false},       // lead byte followed by ASCII
    };
    for (const auto& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST_F(UiValues, NamedChoicesAreSetByNameAndUnknownNamesFailTheField) {
    NoObjects none;
    Image& bar = makeElement<Image>(*hud, "Fill");
    const FieldInfo* method = engine.types().find("Image")->field("fillMethod");
    method->set(bar, "radial", none);
    EXPECT_EQ(bar.fillMethod, FillMethod::Radial);
    EXPECT_EQ(method->get(bar), "radial");
    try {
        method->set(bar, "diagonal", none);
        // FAIL() returns from the test, so a set() that does not throw cannot go unnoticed.
        FAIL() << "no error";
    } catch (const FieldError& e) {
        EXPECT_STREQ(e.what(), "expected one of horizontal, vertical, radial, got 'diagonal'");
    }
    Text& label = makeElement<Text>(*hud, "Label");
    engine.types().find("Text")->field("alignment")->set(label, "middleCenter", none);
    EXPECT_EQ(label.alignment, TextAlignment::MiddleCenter);
}

TEST_F(UiValues, FillOriginThatDoesNotSuitTheMethodFallsBackWithOneWarning) {
    Image& bar = makeElement<Image>(*hud, "Loading");
    EXPECT_EQ(bar.effectiveFillOrigin(), FillOrigin::Left);
    bar.fillMethod = FillMethod::Vertical;
    EXPECT_EQ(bar.effectiveFillOrigin(), FillOrigin::Bottom);
    bar.fillOrigin = FillOrigin::Top;
    EXPECT_EQ(bar.effectiveFillOrigin(), FillOrigin::Top);

    LogCapture log;
    bar.fillOrigin = FillOrigin::Left;
    EXPECT_EQ(bar.effectiveFillOrigin(), FillOrigin::Bottom);
    // Asked twice on purpose: the fallback holds while the warning is logged once.
    EXPECT_EQ(bar.effectiveFillOrigin(), FillOrigin::Bottom);
    EXPECT_EQ(log.count("Image on /HUD/Loading: a vertical fill cannot start at the left; it starts at the bottom"), 1);
}

TEST(UiInstall, RegistersTheUiTypesAndRunsAfterInput) {
    Engine engine;
    UiSystem& ui = installUi(engine);
    for (const char* type : {"Canvas", "UiRect", "Text", "Image", "Slider", "Button"})
        EXPECT_NE(engine.types().find(type), nullptr) << type;
    // Order matters because the UI reads the touches that Input builds at the start of the same
    // frame.
    ASSERT_EQ(engine.systems().size(), 2u);
    EXPECT_EQ(engine.systems()[0], engine.find<Input>());
    EXPECT_EQ(engine.systems()[1], &ui);

    LogCapture log;
    EXPECT_EQ(&installUi(engine), &ui);
    EXPECT_TRUE(log.contains("installUi: the UI is already installed"));
}

TEST(UiInstall, UiRunningBeforeInputIsReported) {
    Engine engine;
    // Both are driven by hand here, outside the engine's list of systems, so that the UI can be
    // run first.
    Input input;
    UiSystem ui(engine, input);
    LogCapture log;
    ui.beginFrame(0.02f);
    input.beginFrame(0.02f);
    ui.beginFrame(0.02f);
    // The later call, made after Input, adds no second report.
    EXPECT_EQ(log.count("this frame's touches were not built before the UI ran"), 1);
}

}  // namespace
}  // namespace engine::testing
