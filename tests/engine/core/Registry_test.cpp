/*
 * Writes JSON values into a component through its registered description and reads them back,
 * covering conversion, references by path, rejection, ranges and operations called by name. The
 * fixture registers the component type first; values then go through `set`, which looks the field
 * up by name and hands it a resolver for paths in the active scene. A value that cannot be taken
 * surfaces as a FieldError whose text the tests compare. The death test uses registries of its
 * own, apart from the engine's.
 */
#include "CoreFixture.hpp"

namespace engine::testing {
namespace {

// Has one member for each kind of value the tests convert: numbers, text, vector, colour,
// references, lists and a bound operation. The defaults matter where a test reads a field it has
// not set, such as `shown`, which is expected to be 7.
class Target : public Component {
public:
    int capacity = 3;
    float speed = 0.055f;
    bool on = false;
    std::string label;
    Vec3 offset;
    Color tint;
    Ref<SceneObject> arrow;
    Ref<Recorder> recorder;
    std::vector<Ref<SceneObject>> points;
    std::vector<int> costs;
    OpBinding click;
    int calls = 0;
    int shown = 7;
    int cells = 6;
    float share = 0.5f;
    void fire() { ++calls; }
    // The strings given here are the names that `set`, scene paths and `invoke` use, so renaming
    // one breaks those lookups even though the member pointer still compiles. `shown` goes in as
    // state: it can be read like a field but refuses to be set. `cells` and `share` both carry a
    // range, and only `share` asks for clamping.
    static void describe(TypeBuilder<Target>& t) {
        t.field("capacity", &Target::capacity)
            .field("speed", &Target::speed)
            .field("on", &Target::on)
            .field("label", &Target::label)
            .field("offset", &Target::offset)
            .field("tint", &Target::tint)
            .field("arrow", &Target::arrow)
            .field("recorder", &Target::recorder)
            .field("points", &Target::points)
            .field("costs", &Target::costs)
            .field("click", &Target::click)
            .state("shown", &Target::shown)
            .field("cells", &Target::cells, {.min = 0, .max = 24, .unit = "cells"})
            .field("share", &Target::share, {.min = 0, .max = 1, .clamp = true})
            .op("fire", &Target::fire);
    }
};

// Supplies the object lookup that reference fields need while they convert a path. It borrows the
// scene, so it must not outlive it; `set` builds a new one on each call and thereby follows the
// scene active at that moment.
class PathResolver : public RefResolver {
public:
    explicit PathResolver(Scene& s) : scene(s) {}
    SceneObject* resolveObject(const std::string& path) override { return scene.findByPath(path); }
    Scene& scene;
};

class Registry : public CoreTest {
protected:
    Registry() { engine.types().add<Target>("Target"); }
    // Lets a FieldError pass through to the caller, which the rejection tests rely on. Neither
    // lookup is checked for null, so `field` has to be a name from `Target::describe`.
    void set(Target& t, const char* field, const nlohmann::json& value) {
        PathResolver resolver(scene());
        engine.types().find("Target")->field(field)->set(t, value, resolver);
    }
    // The object is named "T" at the root of the scene, which is why paths such as
    // "/T#Target.fire" lead back to the component made here.
    Target& make() {
        SceneObject& o = scene().createObject("T");
        // Creating it through the registered type, as opposed to `addComponent`, ties the
        // component to its description. The cast holds because "Target" was registered for exactly
        // this class.
        return static_cast<Target&>(o.attach(engine.types().find("Target")->create()));
    }
};

TEST_F(Registry, FieldsSetFromJsonAndReadBack) {
    SceneObject& arrow = scene().createObject("Arrow");
    SceneObject& cam = scene().createObject("Cam");
    Recorder& rec = addRecorder(cam, "c");
    Target& t = make();
    set(t, "capacity", 5);
    set(t, "speed", 2);
    set(t, "on", true);
    set(t, "label", "需要更多钱");
    set(t, "offset", {1, 2.5, -3});
    set(t, "tint", "#ff800080");
    set(t, "arrow", "/Arrow");
    set(t, "recorder", "/Cam#Recorder");
    set(t, "points", {"/Arrow", "/Cam"});
    set(t, "costs", {1100, 1300});
    set(t, "click", "/T#Target.fire");
    EXPECT_EQ(t.capacity, 5);
    // The JSON held the integer 2; a float field takes whole numbers too.
    EXPECT_FLOAT_EQ(t.speed, 2.0f);
    EXPECT_TRUE(t.on);
    EXPECT_EQ(t.label, "需要更多钱");
    EXPECT_EQ(t.offset, (Vec3{1, 2.5f, -3}));
    // The digits of "#ff800080" read as red, green, blue, alpha: green and alpha are both 0x80 =
    // 128, so each becomes 128 / 255, about 0.502.
    EXPECT_NEAR(t.tint.g, 128.0f / 255.0f, 1e-6);
    EXPECT_NEAR(t.tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(t.arrow, &arrow);
    EXPECT_EQ(t.recorder, &rec);
    EXPECT_EQ(t.points, (std::vector<Ref<SceneObject>>{&arrow, &cam}));
    EXPECT_EQ(t.costs, (std::vector<int>{1100, 1300}));
    // The binding was set from text, so calling it shows that the path led to this very component
    // and its `fire`.
    t.click.call();
    EXPECT_EQ(t.calls, 1);
    const FieldInfo* f = engine.types().find("Target")->field("recorder");
    // Reading turns the pointer back into the path form that `set` accepts, so a value can make
    // the round trip.
    EXPECT_EQ(f->get(t), "/Cam#Recorder");
    EXPECT_EQ(engine.types().find("Target")->field("costs")->get(t), nlohmann::json({1100, 1300}));
    EXPECT_EQ(engine.types().find("Target")->field("shown")->get(t), 7) << "state reads like any field";
}

TEST_F(Registry, BadValuesAreRejectedWithAReason) {
    // Exists but carries no Recorder, so "/Plain" fails on the component and not on the object,
    // unlike "/Missing".
    scene().createObject("Plain");
    Target& t = make();
    struct Case {
        const char* field;
        nlohmann::json value;
        const char* reason;
    };
    // Nothing is coerced: the text "3" is not parsed, 2.5 is not rounded and 1 is not taken as
    // true. 5000000000 is an integer but exceeds the 2147483647 a 32-bit int can hold. List items
    // are counted from 0, so the "x" in {1, "x"} is item 1.
    const Case cases[] = {
        {"capacity", "3", "expected an integer"},
        {"capacity", 2.5, "expected an integer"},
        {"capacity", 5000000000LL, "out of range"},
        {"on", 1, "expected true or false"},
        {"offset", {1, 2}, "expected [x, y, z]"},
        {"tint", "#12345", "expected a colour"},
        {"arrow", "/Missing", "no object at '/Missing'"},
        {"recorder", "/Plain", "has no component of the field's type"},
        {"recorder", "/T#Target", "is not of the field's type"},
        {"costs", {1, "x"}, "item 1: expected an integer"},
        {"click", "/T#Target.frie", "Target has no operation 'frie'"},
        {"click", "/T.fire", "expected a call"},
        {"shown", 3, "'shown' is run-time state; scenes cannot set it"},
    };
    for (const Case& c : cases) {
        try {
            set(t, c.field, c.value);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << c.field << " accepted " << c.value.dump();
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.field << ": " << e.what();
        }
    }
}

TEST_F(Registry, OperationsAreCalledByNameAndTypesFoundByNameOrType) {
    Target& t = make();
    const TypeInfo* info = engine.types().find<Target>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info, engine.types().find("Target"));
    // Target overrides no frame hook, so its mask is empty; Recorder's mask names the three update
    // hooks.
    EXPECT_EQ(info->hooks(), 0);
    EXPECT_EQ(engine.types().find("Recorder")->hooks(), kHookUpdate | kHookFixedUpdate | kHookLateUpdate);
    // Calling through the description runs `fire` at once, while `invoke` with zero delay only
    // queues it. The frame that follows is needed before the count can be 2.
    info->op("fire")->call(t);
    t.invoke("fire", 0.0f);
    frames(1);
    EXPECT_EQ(t.calls, 2);
    EXPECT_EQ(info->op("nope"), nullptr);
    EXPECT_EQ(t.typeName(), "Target");
}

// Keeps the two duplicates in separate functions so that each can be provoked alone. The first one
// mixes `field` and `state` on purpose: both draw on the same set of names.
class Twice : public Component {
public:
    int shown = 0;
    void fire() {}
    static void describeFieldTwice(TypeBuilder<Twice>& t) { t.field("shown", &Twice::shown).state("shown", &Twice::shown); }
    static void describeOpTwice(TypeBuilder<Twice>& t) { t.op("fire", &Twice::fire).op("fire", &Twice::fire); }
};

#ifndef NDEBUG
// EXPECT_DEATH runs its block in a child process, so the abort ends that process and the test goes
// on to match the message. The check exists only in builds without NDEBUG, hence the surrounding
// condition.
TEST(RegistryDeath, DescribingOneNameTwiceIsAProgrammingError) {
    // A second entry of one name would never be found: the first one shadows it.
    EXPECT_DEATH(
        {
            TypeRegistry types;
            TypeInfo& info = const_cast<TypeInfo&>(types.add<Twice>("Twice"));
            TypeBuilder<Twice> builder(info);
            Twice::describeFieldTwice(builder);
        },
        "already described");
    EXPECT_DEATH(
        {
            TypeRegistry types;
            TypeInfo& info = const_cast<TypeInfo&>(types.add<Twice>("Twice"));
            TypeBuilder<Twice> builder(info);
            Twice::describeOpTwice(builder);
        },
        "already described");
}
#endif

TEST_F(Registry, AValueOutsideItsRangeIsRefusedOrClampedWithOneWarningNamingTheObject) {
    Target& t = make();
    const FieldInfo& cells = *engine.types().find("Target")->field("cells");
    EXPECT_EQ(cells.range.describe(), "0..24 cells");
    // Both ends of the range belong to it. The last value stored here, 24, is the one the refused
    // values below must leave in place.
    for (int ok : {0, 24}) {
        set(t, "cells", ok);
        EXPECT_EQ(t.cells, ok);
    }
    for (int bad : {-1, 25}) {
        SCOPED_TRACE(bad);
        try {
            set(t, "cells", bad);
            FAIL() << "accepted";
        } catch (const FieldError& e) {
            // Compares the whole text, so for -1 it has to read "-1 is out of range: 0..24 cells",
            // unit included.
            EXPECT_EQ(std::string(e.what()), std::to_string(bad) + " is out of range: 0..24 cells");
        }
        EXPECT_EQ(t.cells, 24) << "the value before stays";
    }

    // Capturing starts after the refused values, so the counts below cover only what clamping
    // `share` logs.
    LogCapture log;
    set(t, "share", 1.25);
    EXPECT_FLOAT_EQ(t.share, 1.0f);
    set(t, "share", -2);
    EXPECT_FLOAT_EQ(t.share, 0.0f);
    set(t, "share", 0.25);
    EXPECT_FLOAT_EQ(t.share, 0.25f);
    // The warning gives the object's path, the field, the value asked for and the value used: 1.25
    // lies above 1, so 1 is stored.
    EXPECT_EQ(log.count("/T: Target.share 1.25 is out of range (0..1); 1 is used"), 1);
    EXPECT_EQ(log.count("/T: Target.share -2 is out of range (0..1); 0 is used"), 1);
    EXPECT_EQ(log.count("Target.share"), 2) << "one warning per value clamped, none for one inside";
}

}  // namespace
}  // namespace engine::testing
