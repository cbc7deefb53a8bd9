/*
 * Tests when the engine calls which hook, through components that write each call into a shared
 * journal. A test builds objects, runs frames of 0.02 seconds and compares the journal with the
 * expected sequence, sometimes clearing it first so that only later calls count. Activation,
 * destruction, exceptions, changes made from inside a hook, engine modules and scene loads are
 * covered this way. The log redactor's test stands apart and uses none of this.
 */
#include "CoreFixture.hpp"

namespace engine::testing {
namespace {

using Lifecycle = CoreTest;

TEST_F(Lifecycle, FrameRunsHooksInDocumentedOrder) {
    SceneObject& o = scene().createObject("A");
    Recorder& r = addRecorder(o, "a");
    r.onUpdate = [](Recorder& self) {
        // The frame count is already 1 during the first frame's update; the condition limits the
        // call to that frame, which is why the second has no ping.
        if (self.engine().time().frameCount() == 1) self.invoke("ping", 0.0f);
    };
    frames(2);
    // A call due at once, made during update, runs in the same frame's call step.
    Journal expected{"a.awake", "a.onEnable", "a.start", "a.fixedUpdate", "a.update", "a.ping", "a.lateUpdate",
                     "a.fixedUpdate", "a.update", "a.lateUpdate"};
    EXPECT_EQ(journal, expected);
}

// A module that notes each frame hook it receives, under its slot's name.
class SlotRecorder : public EngineSystem {
public:
    // The journal is held by reference and must outlive the module; the fixture declares its
    // journal before the engine that owns the modules, so it is destroyed after them.
    SlotRecorder(FrameSlot slot, Journal& journal) : slot_(slot), journal_(journal) {}
    FrameSlot slot() const override { return slot_; }
    void beginFrame(float) override { note("begin"); }
    void fixedStep(float) override { note("fixed"); }
    void frameStep(float) override { note("step"); }
    void endOfFrame() override { note("end"); }

private:
    void note(const char* hook) { journal_.push_back(std::string(toString(slot_)) + "." + hook); }
    FrameSlot slot_;
    Journal& journal_;
};
struct Late : SlotRecorder { using SlotRecorder::SlotRecorder; };
struct Early : SlotRecorder { using SlotRecorder::SlotRecorder; };
struct Middle : SlotRecorder { using SlotRecorder::SlotRecorder; };

TEST_F(Lifecycle, ModulesRunInTheirFrameSlotWhateverOrderTheyWereInstalledIn) {
    // Installed backwards, as a fixture that grew one module at a time might.
    engine.own(std::make_unique<Late>(FrameSlot::Animation, journal));
    engine.own(std::make_unique<Middle>(FrameSlot::Navigation, journal));
    engine.own(std::make_unique<Early>(FrameSlot::Physics, journal));
    EXPECT_EQ(engine.frameOrder(), (std::vector<FrameSlot>{FrameSlot::Physics, FrameSlot::Navigation, FrameSlot::Animation}));
    frames(1);
    // Each hook goes through all modules before the next hook begins, so a module's fixed step can
    // count on every module's begin.
    EXPECT_EQ(journal, (Journal{"Physics.begin", "Navigation.begin", "Animation.begin", "Physics.fixed", "Navigation.fixed",
                                "Animation.fixed", "Physics.step", "Navigation.step", "Animation.step", "Physics.end",
                                "Navigation.end", "Animation.end"}));
}

TEST_F(Lifecycle, SceneBuiltInOneGoWakesEveryoneBeforeAnyStart) {
    auto built = std::make_unique<Scene>(engine, "built", 3);
    // Holds back lifecycle calls until the finished scene is made active; it has to come before
    // components are attached.
    built->beginBuilding();
    SceneObject& a = built->createObject("A");
    SceneObject& b = built->createObject("B", &a);
    SceneObject& hidden = built->createObject("Hidden");
    hidden.setActive(false);
    addRecorder(a, "a");
    addRecorder(b, "b");
    addRecorder(hidden, "h");
    EXPECT_TRUE(journal.empty()) << "no lifecycle call while the scene is being built";
    engine.scenes().setActive(std::move(built));
    frames(1);
    // Two woken recorders with three hooks each make 6 entries; the rest of the frame is not
    // compared. A parent is woken before its child.
    Journal head(journal.begin(), journal.begin() + 6);
    EXPECT_EQ(head, (Journal{"a.awake", "a.onEnable", "b.awake", "b.onEnable", "a.start", "b.start"}));
    EXPECT_TRUE(only("h.").empty()) << "an inactive object is not woken";
}

TEST_F(Lifecycle, ObjectActivatedLaterGetsAwakeThenStartOnceOnly) {
    SceneObject& o = scene().createObject("Later");
    o.setActive(false);
    addRecorder(o, "l");
    frames(1);
    EXPECT_TRUE(journal.empty());
    o.setActive(true);
    EXPECT_EQ(journal, (Journal{"l.awake", "l.onEnable"})) << "activation takes effect at once";
    frames(1);
    // Off and on again between two frames still counts as a disable and an enable, but awake and
    // start are spent.
    o.setActive(false);
    o.setActive(true);
    frames(1);
    EXPECT_EQ(only("start").size(), 1u) << "start never runs again on re-activation";
    EXPECT_EQ(only("awake").size(), 1u);
    EXPECT_EQ(only("onEnable").size(), 2u);
    EXPECT_EQ(only("onDisable").size(), 1u);
}

TEST_F(Lifecycle, InactiveParentHidesChildAndStopsItsHooks) {
    SceneObject& parent = scene().createObject("P");
    SceneObject& child = scene().createObject("C", &parent);
    addRecorder(child, "c");
    frames(1);
    parent.setActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    // Cleared after the deactivation, so the onDisable it causes is not taken for a hook of the
    // later frames.
    journal.clear();
    frames(2);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Lifecycle, SelfDeactivationInsideCallbackFinishesTheCallback) {
    SceneObject& o = scene().createObject("Self");
    Recorder& r = addRecorder(o, "s");
    bool ranToEnd = false;
    r.onUpdate = [&](Recorder& self) {
        self.object().setActive(false);
        self.object().setLocalPosition({1, 2, 3});  // still runs after the deactivation
        ranToEnd = true;
    };
    frames(2);
    EXPECT_TRUE(ranToEnd);
    EXPECT_EQ(o.localPosition(), (Vec3{1, 2, 3}));
    // only() looks for a case-sensitive substring, so "update" matches neither fixedUpdate nor
    // lateUpdate. One entry in two frames shows that the second frame skipped the object.
    EXPECT_EQ(only("update").size(), 1u);
    EXPECT_EQ(only("onDisable").size(), 1u);
}

TEST_F(Lifecycle, DestroyRunsDisableAndDestroyThenSuppressesEverything) {
    SceneObject& o = scene().createObject("Doomed");
    SceneObject& child = scene().createObject("Kid", &o);
    Recorder& r = addRecorder(o, "d");
    addRecorder(child, "k");
    frames(1);
    // Due after 0.05 seconds, well inside the 5 frames of 0.02 that follow, so only the
    // destruction can keep it from running.
    r.invoke("ping", 0.05f);
    journal.clear();
    // destroyed() and the path lookup change at once, for the child too. onDisable reaches parent
    // and child before either gets onDestroy.
    scene().destroy(o);
    EXPECT_TRUE(o.destroyed());
    EXPECT_TRUE(child.destroyed());
    EXPECT_EQ(scene().findByPath("/Doomed"), nullptr);
    frames(5);
    EXPECT_EQ(journal, (Journal{"d.onDisable", "k.onDisable", "d.onDestroy", "k.onDestroy"}));
    EXPECT_EQ(r.pings, 0) << "a delayed call dies with its component";
}

TEST_F(Lifecycle, DisabledComponentSkipsUpdatesAndStartsWhenEnabled) {
    SceneObject& o = scene().createObject("Off");
    auto owned = engine.types().find("Recorder")->create();
    // Disabled before attach, which addRecorder leaves no room for, so its steps are done by hand.
    // A disabled component is still woken, but onEnable and start wait for setEnabled(true).
    owned->setEnabled(false);
    auto& r = static_cast<Recorder&>(*owned);
    r.journal = &journal;
    o.attach(std::move(owned));
    frames(2);
    EXPECT_EQ(journal, (Journal{"r.awake"}));
    r.setEnabled(true);
    frames(1);
    EXPECT_EQ(journal, (Journal{"r.awake", "r.onEnable", "r.start", "r.fixedUpdate", "r.update", "r.lateUpdate"}));
}

TEST_F(Lifecycle, ComponentsActivatedByAStartStartInTheSameFrame) {
    SceneObject& first = scene().createObject("First");
    SceneObject& second = scene().createObject("Second");
    second.setActive(false);
    Recorder& a = addRecorder(first, "a");
    addRecorder(second, "b");
    // The start pass picks up components that become active while it runs, so b does not wait for
    // the next frame.
    a.onStart = [&](Recorder&) { second.setActive(true); };
    frames(1);
    Journal starts = only("start");
    EXPECT_EQ(starts, (Journal{"a.start", "b.start"}));
}

TEST_F(Lifecycle, ExceptionInAHookIsLoggedNotPropagated) {
    SceneObject& o = scene().createObject("Thrower");
    Recorder& r = addRecorder(o, "t");
    r.onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    addRecorder(scene().createObject("Next"), "n");
    LogCapture log;
    EXPECT_NO_THROW(frames(2));
    // One entry per frame: throwing does not disable the component. t.update is in the journal
    // too, because the recorder notes the call before it runs onUpdate.
    EXPECT_EQ(log.count("update of Recorder on /Thrower failed: boom"), 2);
    EXPECT_EQ(only("update"), (Journal{"t.update", "n.update", "t.update", "n.update"})) << "the pass goes on";
}

TEST_F(Lifecycle, OnlyOverriddenHooksAreListed) {
    SceneObject& o = scene().createObject("Q");
    o.addComponent<Quiet>();
    o.addComponent<Quiet>();
    // Quiet overrides no hook, so neither instance is in the update list; Recorder overrides
    // update and is counted.
    EXPECT_EQ(scene().updateCount(), 0u);
    addRecorder(o, "r");
    EXPECT_EQ(scene().updateCount(), 1u);
}

TEST_F(Lifecycle, SurvivorsKeepRunningAcrossSceneLoads) {
    SceneObject& keeper = scene().createObject("Keeper");
    addRecorder(keeper, "k");
    SceneObject& local = scene().createObject("Local");
    addRecorder(local, "l");
    engine.scenes().keepOnLoad(keeper);
    frames(1);
    engine.scenes().setActive(std::make_unique<Scene>(engine, "next", 1));
    journal.clear();
    frames(1);
    EXPECT_EQ(journal, (Journal{"k.fixedUpdate", "k.update", "k.lateUpdate"}));
    EXPECT_EQ(engine.findWithTag("Untagged"), &keeper);
}

TEST_F(Lifecycle, LoadInsideAFrameWaitsForTheFrameToEnd) {
    int built = 0;
    engine.scenes().setBuilder([&](Engine& e, int index) {
        ++built;
        return std::make_unique<Scene>(e, "s" + std::to_string(index), index);
    });
    SceneObject& o = scene().createObject("Loader");
    Recorder& r = addRecorder(o, "x");
    r.onUpdate = [&](Recorder& self) {
        // Only requests the switch: this recorder's scene stays until the frame ends, and when
        // frames(1) returns, scene 2 is active and the old recorder has had its onDestroy.
        self.engine().scenes().load(2);
        EXPECT_FALSE(self.destroyed()) << "the caller's scene lives until its callback returns";
        self.onUpdate = nullptr;
    };
    frames(1);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(engine.scene().buildIndex(), 2);
    EXPECT_EQ(only("onDestroy").size(), 1u);
}

TEST_F(Lifecycle, FailedLoadKeepsTheCurrentScene) {
    engine.scenes().setBuilder([](Engine&, int index) -> std::unique_ptr<Scene> {
        throw SceneError("scene " + std::to_string(index) + ": broken.json: bad");
    });
    Scene* before = &engine.scene();
    // Outside a frame the load runs at once, so the builder's exception reaches the caller. The
    // address compared below shows that the old scene was not replaced by a copy.
    EXPECT_THROW(engine.scenes().load(4), SceneError);
    EXPECT_EQ(&engine.scene(), before);
}

TEST_F(Lifecycle, HeldBackgroundLoadStopsAtNinetyPercentAndIsDiscardedByADirectLoad) {
    engine.scenes().setBuilder([](Engine& e, int index) { return std::make_unique<Scene>(e, "s", index); });
    auto held = engine.scenes().loadAsync(0);
    // Held before the first frame, so the load cannot be activated and waits at 0.9 while the
    // frames go on.
    held->allowSceneActivation = false;
    frames(3);
    EXPECT_FLOAT_EQ(held->progress(), 0.9f);
    EXPECT_FALSE(held->isDone());
    engine.scenes().load(1);
    EXPECT_TRUE(held->discarded());
    held->allowSceneActivation = true;
    frames(2);
    EXPECT_EQ(engine.scene().buildIndex(), 1);
}

}  // namespace
}  // namespace engine::testing

namespace engine {
namespace {

TEST(Log, RedactorHidesTextBeforeAnySinkSeesIt) {
    LogCapture log;
    log::setRedactor([](std::string text) {
        // Repeats until no match is left; it ends because the replacement does not itself contain
        // the searched text. 6 is the length of that text.
        for (std::size_t at; (at = text.find("s3cret")) != std::string::npos;) text.replace(at, 6, "<secret>");
        return text;
    });
    log::info("key is s3cret");
    // The redactor is set for the log as a whole, not for this capture, so it is removed before
    // the test ends.
    log::setRedactor(nullptr);
    log::info("plain s3cret");
    EXPECT_TRUE(log.contains("key is <secret>"));
    EXPECT_TRUE(log.contains("plain s3cret"));
    EXPECT_FALSE(log.contains("key is s3cret"));
}

}  // namespace
}  // namespace engine

namespace engine::testing {
namespace {

// What an update changes for the rest of its pass: a kept object's components finish the pass where
// they were, a disabled one is skipped at once, a new one waits for the next frame.
TEST_F(Lifecycle, ChangesFromInsideAnUpdateTakeEffectInPassOrder) {
    SceneObject& keeper = scene().createObject("Keeper");
    Recorder& a = addRecorder(keeper, "a");
    addRecorder(scene().createObject("B"), "b");
    Recorder& c = addRecorder(scene().createObject("C"), "c");
    addRecorder(scene().createObject("D"), "d");
    frames(1);
    a.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        // Keeping the object while its own update is running must not make the pass skip or repeat
        // its neighbours: b and d still run once.
        engine.scenes().keepOnLoad(self.object());
        c.setEnabled(false);
        addRecorder(scene().createObject("E"), "e");
    };
    journal.clear();
    frames(1);
    EXPECT_EQ(only("update"), (Journal{"a.update", "b.update", "d.update"}));
    journal.clear();
    frames(1);
    EXPECT_EQ(only("update"), (Journal{"a.update", "b.update", "d.update", "e.update"})) << "the kept one runs first";
    EXPECT_EQ(scene().updateCount(), 4u);
}

// Hook passes run stretches of one type in their own loops; that must not change who runs, in what order.
class LoudRecorder : public Recorder {
public:
    // One run leaves two entries, loud and then the base's update; a pass that called the base
    // directly would lose the first.
    void update() override {
        note("loud");
        Recorder::update();
    }
};

class Ticker : public Component {
public:
    // Has to be set before the first frame, since the hooks use it without a null check.
    Journal* journal = nullptr;
    void fixedUpdate() override { journal->push_back("t.fixedUpdate"); }
    void update() override { journal->push_back("t.update"); }
    void lateUpdate() override { journal->push_back("t.lateUpdate"); }
};

TEST_F(Lifecycle, MixedTypesRunInListOrderWithTheirOwnOverrides) {
    addRecorder(scene().createObject("A"), "a");
    addRecorder(scene().createObject("B"), "b");
    LoudRecorder& loud = scene().createObject("C").addComponent<LoudRecorder>();
    loud.journal = &journal;
    loud.label = "c";
    // A registered type attached as a plain instance finds its type by its own typeid.
    auto plain = std::make_unique<Recorder>();
    plain->journal = &journal;
    plain->label = "d";
    scene().createObject("D").attach(std::move(plain));
    scene().createObject("T").addComponent<Ticker>().journal = &journal;
    Recorder& thrower = addRecorder(scene().createObject("F"), "f");
    thrower.onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    addRecorder(scene().createObject("G"), "g");
    scene().createObject("H").addComponent<Ticker>().journal = &journal;
    LogCapture log;
    frames(1);
    // The types alternate, so a stretch may be one component long; grouping all Recorders together
    // would move f and g ahead of the first t. f throws and g still runs.
    EXPECT_EQ(only("update"), (Journal{"a.update", "b.update", "c.update", "d.update", "t.update", "f.update",
                                       "g.update", "t.update"}));
    EXPECT_EQ(only("loud"), (Journal{"c.loud"})) << "the derived type's override runs, not its base's";
    EXPECT_EQ(log.count("update of Recorder on /F failed: boom"), 1);
    // f is expected here too: an exception in update does not cost it the lateUpdate of the same
    // frame.
    for (const char* hook : {"fixedUpdate", "lateUpdate"}) {
        Journal want;
        for (const char* who : {"a", "b", "c", "d", "t", "f", "g", "t"}) want.push_back(std::string(who) + "." + hook);
        EXPECT_EQ(only(hook), want) << hook;
    }
}

TEST_F(Lifecycle, KeepingAnObjectFromInsideStartLetsEveryOtherStartRun) {
    SceneObject& keeper = scene().createObject("Keeper");
    Recorder& k = addRecorder(keeper, "k");
    SceneObject& other = scene().createObject("Other");
    addRecorder(other, "o");
    k.onStart = [](Recorder& self) { self.engine().scenes().keepOnLoad(self.object()); };
    frames(2);
    // Each start appears once over two frames: keeping k during the pass neither skips o nor
    // starts k again.
    EXPECT_EQ(only("start"), (Journal{"k.start", "o.start"}));
    EXPECT_EQ(only("o.update").size(), 2u);
}

}  // namespace
}  // namespace engine::testing
