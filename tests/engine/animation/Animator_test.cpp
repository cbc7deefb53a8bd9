/*
 * Drives Animators through controllers added as JSON text and checks which state they reach, which
 * clip events fire and which objects they show. The suites are aliases of AnimTest, so each test
 * has its own engine, and frames(n) advances it by n steps of 0.02 s unless told otherwise. Most
 * tests add a controller, put it on a figure, run one frame to settle in the default state, then
 * change parameters and run further frames for the transitions to be taken. A Striker on the same
 * object counts the events, and LogCapture counts the complaints about wrong names.
 */
#include "AnimFixture.hpp"

namespace engine::testing {
namespace {

// idle <-> walk on a bool; a strike only from walk, on a trigger; back to walk when the strike ends.
constexpr const char* kWalker = R"({
  "parameters": [
    {"name": "walk", "type": "bool"},
    {"name": "hit", "type": "trigger"}
  ],
  "default": "idle",
  "states": [
    {"name": "idle", "length": 1.0, "loop": true},
    {"name": "walk", "length": 1.0, "loop": true},
    {"name": "strike", "length": 0.5, "events": [{"time": 0.25, "call": "strike"}]}
  ],
  "transitions": [
    {"from": "idle", "to": "walk", "when": [{"param": "walk", "op": "==", "value": true}]},
    {"from": "walk", "to": "idle", "when": [{"param": "walk", "op": "==", "value": false}]},
    {"from": "walk", "to": "strike", "when": [{"param": "hit"}]},
    {"from": "strike", "to": "walk", "exitTime": 1.0}
  ]
})";

using AnimatorTriggers = AnimTest;

TEST_F(AnimatorTriggers, TriggerStaysSetUntilATransitionConsumesItOnce) {
    library().add("walker", kWalker);
    Animator& a = figure("walker");
    frames(1);
    // The only way out of idle tests "walk", so the trigger has nothing to consume it, however
    // many frames go by.
    a.setTrigger("hit");
    frames(10);
    EXPECT_EQ(a.currentState(), "idle") << "no transition from idle tests the trigger";
    EXPECT_TRUE(a.isTriggerSet("hit")) << "an unused trigger stays set";

    a.setBool("walk", true);
    // Only one transition is taken in a frame. "hit" is already set when walk is entered, yet the
    // strike begins in the next frame.
    frames(1);
    EXPECT_EQ(a.currentState(), "walk");
    EXPECT_TRUE(a.isTriggerSet("hit")) << "idle -> walk does not test the trigger, so it is not consumed";
    frames(1);
    EXPECT_EQ(a.currentState(), "strike");
    EXPECT_FALSE(a.isTriggerSet("hit")) << "taking the transition consumed it";

    // 50 frames are 1 s. The strike lasts 0.5 s, passes its event at 0.25 s once, and its exit
    // time of 1.0 means the whole clip, so walk is back for the second half.
    frames(50);
    EXPECT_EQ(a.currentState(), "walk");
    EXPECT_EQ(a.object().getComponent<Striker>()->strikes, 1) << "one trigger, one strike";

    // Set and reset with no frame in between, while in walk, the one state whose transition would
    // take the trigger.
    a.setTrigger("hit");
    a.resetTrigger("hit");
    frames(5);
    EXPECT_EQ(a.currentState(), "walk") << "a reset trigger is not taken";
}

TEST_F(AnimatorTriggers, TransitionsFollowBoolFloatAndIntConditions) {
    library().add("aim", R"({
      "parameters": [
        {"name": "gun", "type": "float"}, {"name": "run", "type": "bool"},
        {"name": "n", "type": "int"}, {"name": "armed", "type": "bool"}
      ],
      "default": "idle",
      "states": [{"name": "idle", "length": 1}, {"name": "aim", "length": 1}, {"name": "low", "length": 1},
                 {"name": "run", "length": 1}, {"name": "three", "length": 1}, {"name": "runaim", "length": 1}],
      "transitions": [
        {"from": "idle", "to": "runaim", "when": [{"param": "run", "op": "==", "value": true},
                                                  {"param": "armed", "op": "==", "value": true}]},
        {"from": "idle", "to": "aim", "when": [{"param": "gun", "op": ">", "value": 0.5}]},
        {"from": "idle", "to": "low", "when": [{"param": "gun", "op": "<", "value": -0.5}]},
        {"from": "idle", "to": "run", "when": [{"param": "run", "op": "==", "value": true}]},
        {"from": "idle", "to": "three", "when": [{"param": "n", "op": "==", "value": 3}]}
      ]
    })");
    // One parameter change and the state it must lead to one frame later; `what` names the case in
    // a failure.
    struct Case {
        const char* what;
        std::function<void(Animator&)> set;
        const char* expected;
    };
    // The order of the transitions in the controller matters here: with both "run" and "armed"
    // set, idle -> runaim and idle -> run both match, and runaim wins because it is listed first.
    // 0.5 has an exact float value, so the case at the bound really tests that ">" is strict.
    const Case cases[] = {
        {"float above", [](Animator& a) { a.setFloat("gun", 0.6f); }, "aim"},
        {"float at the bound is not above", [](Animator& a) { a.setFloat("gun", 0.5f); }, "idle"},
        {"float below", [](Animator& a) { a.setFloat("gun", -0.6f); }, "low"},
        {"bool equals", [](Animator& a) { a.setBool("run", true); }, "run"},
        {"all conditions, first match in file order", [](Animator& a) {
             a.setBool("run", true);
             a.setBool("armed", true);
         }, "runaim"},
        {"only one of two conditions", [](Animator& a) { a.setBool("armed", true); }, "idle"},
        {"int equals", [](Animator& a) { a.setInt("n", 3); }, "three"},
        {"int differs", [](Animator& a) { a.setInt("n", 2); }, "idle"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // A new figure for each case, so parameters set by one case cannot reach the next. They
        // share the controller, which shows that values belong to the animator and not to the
        // library's entry.
        Animator& a = figure("aim", true, "F" + std::to_string(i++));
        // The first frame settles the figure in idle before the change; the second is the one in
        // which the transition is taken.
        frames(1);
        c.set(a);
        frames(1);
        EXPECT_EQ(a.currentState(), c.expected) << c.what;
    }
}

TEST_F(AnimatorTriggers, TransitionFromAnyWinsButNeverRestartsTheSameState) {
    library().add("die", R"({
      "parameters": [{"name": "die", "type": "trigger"}, {"name": "down", "type": "bool"}],
      "default": "idle",
      "states": [{"name": "idle", "length": 1, "loop": true}, {"name": "dead", "length": 2}],
      "transitions": [
        {"from": "any", "to": "dead", "when": [{"param": "down", "op": "==", "value": true}]},
        {"from": "idle", "to": "idle", "when": [{"param": "die"}]}
      ]
    })");
    Animator& a = figure("die");
    frames(1);
    // Both conditions hold in the same frame, so the order of trying decides. The "any" transition
    // stands first in the file as well.
    a.setBool("down", true);
    a.setTrigger("die");
    frames(1);
    EXPECT_EQ(a.currentState(), "dead") << "'any' is tried before the current state's own transitions";
    frames(25);
    // The frame that enters "dead" already advances its time, so 26 frames of 0.02 s give 0.52.
    // Had the bool restarted the state, the time would stand near zero. The tolerance covers the
    // rounding of 0.02 as a float.
    EXPECT_NEAR(a.stateTime(), 0.52, 1e-6) << "a bool that keeps holding does not restart the state";
}

using AnimatorEvents = AnimTest;

TEST_F(AnimatorEvents, LoopingClipFiresEachEventOncePerPass) {
    library().add("loop", R"({
      "default": "walk",
      "states": [{"name": "walk", "length": 1.0, "loop": true,
                  "events": [{"time": 0.0, "call": "step"}, {"time": 0.25, "call": "strike"}]}]
    })");
    Animator& a = figure("loop");
    Striker& s = *a.object().getComponent<Striker>();
    frames(1);
    EXPECT_EQ(s.steps, 1) << "an event at time 0 fires on entering the state";
    frames(11);  // clip time 0.24
    EXPECT_EQ(s.strikes, 0);
    // Frame 13 brings the clip from 0.24 to 0.26 and so crosses the event at 0.25, although no
    // frame lands on that time.
    frames(1);
    EXPECT_EQ(s.strikes, 1);
    frames(38);  // clip time 1.02: the second pass has begun
    EXPECT_EQ(s.steps, 2);
    EXPECT_EQ(s.strikes, 1);
    // From 1.02 to 3.02 the clip crosses 0.25 twice, at 1.25 and 2.25, and its start twice, at 2.0
    // and 3.0. Both counts therefore rise by two within a single frame.
    engine.frame(2.0f);  // one long frame spans two more passes
    EXPECT_EQ(s.strikes, 3);
    EXPECT_EQ(s.steps, 4);
}

TEST_F(AnimatorEvents, ClipThatDoesNotLoopFiresOnceAndHoldsItsEnd) {
    library().add("once", R"({
      "default": "strike",
      "states": [{"name": "strike", "length": 0.4, "events": [{"time": 0.4, "call": "strike"}]}]
    })");
    Animator& a = figure("once");
    // 1.2 s for a clip of 0.4 s: the event lies exactly on the end, where the time is then held,
    // so it must neither be missed nor fire again in the frames that follow.
    frames(60);
    EXPECT_EQ(a.object().getComponent<Striker>()->strikes, 1) << "an event at the very end fires once";
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1.0f);
    // Playing the current state again takes it back to the start, which also makes its events due
    // once more. The next 30 frames are 0.6 s, enough to reach the end a second time.
    a.play("strike");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f) << "play starts the state over";
    frames(30);
    EXPECT_EQ(a.object().getComponent<Striker>()->strikes, 2);
}

TEST_F(AnimatorEvents, EventCallsTheOperationOnEveryComponentThatHasIt) {
    library().add("once", R"({"default": "s", "states": [{"name": "s", "length": 1, "events": [{"time": 0.1, "call": "strike"}]}]})");
    Animator& a = figure("once");
    // A second component of the same type on one object. getComponent below returns the first, so
    // the new one is checked through its own reference.
    Striker& second = a.object().addComponent<Striker>();
    frames(10);
    EXPECT_EQ(a.object().getComponent<Striker>()->strikes, 1);
    EXPECT_EQ(second.strikes, 1);
}

TEST_F(AnimatorEvents, EventThatSwitchesStateEndsThePass) {
    library().add("chain", R"({
      "default": "a",
      "states": [{"name": "a", "length": 1, "events": [{"time": 0.1, "call": "strike"}, {"time": 0.2, "call": "step"}]},
                 {"name": "b", "length": 1, "loop": true}]
    })");
    Animator& a = figure("chain");
    Striker& s = *a.object().getComponent<Striker>();
    // Switches state from inside the event, while the animator is still working through the old
    // clip's events.
    s.onStrike = [&](Striker&) { a.play("b"); };
    frames(1);
    // One long frame from 0.02 to 0.52 covers both events of "a". With short frames the step at
    // 0.2 would fall in a later frame, and the test could not show that the pass is cut off.
    engine.frame(0.5f);
    EXPECT_EQ(a.currentState(), "b");
    EXPECT_EQ(s.strikes, 1);
    EXPECT_EQ(s.steps, 0) << "the rest of the old clip's events do not fire after the switch";
}

TEST_F(AnimatorEvents, OperationMissingOnTheObjectIsReportedWhenTheControllerIsPutOn) {
    library().add("once", R"({"default": "s", "states": [{"name": "s", "length": 1, "events": [{"time": 0.1, "call": "strike"}]}]})");
    // The capture starts before the figure exists, so the report is caught whether it is made on
    // adding the component or in its first frame.
    LogCapture log;
    Animator& a = figure("once", /*withStriker=*/false, "Bare");
    frames(1);
    EXPECT_EQ(log.count("controller 'once'"), 1);
    EXPECT_TRUE(log.contains("state 's': event at 0.10 s calls 'strike', which no component on /Bare has"));
    frames(100);
    EXPECT_EQ(log.count("calls 'strike'"), 1) << "reported once, not again each time the event fires";
    // The missing operation costs only the call; the state itself plays on.
    EXPECT_EQ(a.currentState(), "s");
}

// A prompt panel: "hint" shows Panel/Hint while it plays, "both" shows it with Panel/Badge; "hint" ends
// in idle after its clip.
constexpr const char* kPrompts = R"({
  "parameters": [{"name": "hint", "type": "trigger"}, {"name": "both", "type": "trigger"}],
  "default": "idle",
  "states": [
    {"name": "idle", "length": 1.0, "loop": true},
    {"name": "hint", "length": 2.0, "shows": ["Panel/Hint"]},
    {"name": "both", "length": 2.0, "loop": true, "shows": ["Panel/Hint", "Panel/Badge"]}
  ],
  "transitions": [
    {"from": "any", "to": "hint", "when": [{"param": "hint"}]},
    {"from": "any", "to": "both", "when": [{"param": "both"}]},
    {"from": "hint", "to": "idle", "exitTime": 1.0}
  ]
})";

using AnimatorShows = AnimTest;

TEST_F(AnimatorShows, AStateShowsItsObjectsWhileItPlaysAndTheAnimatorRuns) {
    library().add("prompts", kPrompts);
    Animator& a = figure("prompts");
    // The objects are found by path from the animator's own object, so Panel must be its child and
    // the others Panel's. They are built before the first frame, in which the default state is
    // entered.
    SceneObject& panel = engine.scene().createObject("Panel", &a.object());
    SceneObject& hint = engine.scene().createObject("Hint", &panel);
    SceneObject& badge = engine.scene().createObject("Badge", &panel);
    // All three start active. Hint and Badge go off although idle lists no objects, because other
    // states of the controller do.
    frames(1);
    EXPECT_FALSE(hint.activeSelf()) << "the default state shows nothing, so what others show is hidden";
    EXPECT_FALSE(badge.activeSelf());

    a.setTrigger("hint");
    frames(1);
    EXPECT_TRUE(hint.activeSelf());
    EXPECT_FALSE(badge.activeSelf());
    // 110 frames are 2.2 s, past the 2 s clip, so the exit transition has led back to idle.
    frames(110);
    EXPECT_EQ(a.currentState(), "idle");
    EXPECT_FALSE(hint.activeSelf()) << "gone when its clip has led back to idle";

    // "both" loops and has no transition leading out on its own, so it is still playing through
    // all the switching on and off below.
    a.setTrigger("both");
    frames(1);
    EXPECT_TRUE(hint.activeSelf() && badge.activeSelf());
    // No frame is run between these steps: stopping and starting the animator must hide and show
    // the objects at once, not in the next update.
    a.setEnabled(false);
    EXPECT_FALSE(hint.activeSelf() || badge.activeSelf()) << "a stopped animator shows nothing";
    a.setEnabled(true);
    EXPECT_TRUE(hint.activeSelf() && badge.activeSelf()) << "running again, it shows its state's objects";
    // Switching the whole object off and on must end in the same way as disabling and enabling the
    // component: still in "both", with its objects showing.
    a.object().setActive(false);
    a.object().setActive(true);
    EXPECT_TRUE(hint.activeSelf() && badge.activeSelf());
}

TEST_F(AnimatorShows, AnObjectThatIsNotThereIsLoggedOnceAndTheRestStillShow) {
    library().add("prompts", kPrompts);
    Animator& a = figure("prompts", true, "Camera");
    // Badge is left out on purpose. Hint comes before it in the state's list and must still be
    // shown.
    SceneObject& panel = engine.scene().createObject("Panel", &a.object());
    SceneObject& hint = engine.scene().createObject("Hint", &panel);
    // Captured from before the first frame, so the count of one covers both putting the controller
    // on and entering "both".
    LogCapture log;
    frames(1);
    a.setTrigger("both");
    frames(1);
    EXPECT_TRUE(hint.activeSelf());
    EXPECT_EQ(log.count("shows 'Panel/Badge', which is not below /Camera"), 1);
}

using AnimatorParameters = AnimTest;

TEST_F(AnimatorParameters, UnknownOrMistypedNameIsIgnoredWithOneLinePerAnimator) {
    library().add("walker", kWalker);
    Animator& a = figure("walker", true, "A");
    Animator& b = figure("walker", true, "B");
    LogCapture log;
    // The misspelling is meant. Animator A uses the unknown name three times, twice to set and
    // once to read, and logs one line; B logs its own, which makes two. Reading an unknown bool
    // gives false.
    a.setBool("wlak", true);
    a.setBool("wlak", false);
    EXPECT_FALSE(a.getBool("wlak"));
    b.setTrigger("wlak");
    EXPECT_EQ(log.count("no parameter 'wlak'"), 2) << "one line for each animator";
    EXPECT_TRUE(log.contains("Animator on /A (controller 'walker'): no parameter 'wlak'"));

    // The name exists but is a bool. Two calls of the wrong type share one log line, and the value
    // is not converted, or 1.0 would have turned it true.
    a.setFloat("walk", 1.0f);
    a.setFloat("walk", 2.0f);
    EXPECT_EQ(log.count("'walk' is a bool, not a float"), 1);
    EXPECT_FALSE(a.getBool("walk")) << "the mistyped call changed nothing";
}

TEST_F(AnimatorParameters, SwappedControllerKeepsValuesWhoseNameAndTypeRemain) {
    library().add("first", R"({
      "parameters": [{"name": "run", "type": "bool"}, {"name": "speed", "type": "float"},
                     {"name": "carry", "type": "trigger"}],
      "default": "a", "states": [{"name": "a", "length": 1, "loop": true}]
    })");
    // Compared with the first controller, "run" and "carry" stay the same, "speed" changes from
    // float to int and "fresh" is new. State "a" exists in both, so ending in "b" shows that the
    // old state is not carried over by name.
    library().add("second", R"({
      "parameters": [{"name": "run", "type": "bool"}, {"name": "speed", "type": "int", "default": 7},
                     {"name": "carry", "type": "trigger"}, {"name": "fresh", "type": "float", "default": 0.5}],
      "default": "b", "states": [{"name": "a", "length": 1}, {"name": "b", "length": 1, "loop": true}]
    })");
    Animator& a = figure("first");
    frames(1);
    a.setBool("run", true);
    a.setFloat("speed", 2.5f);
    a.setTrigger("carry");
    // The values are set before the swap and read straight after it with no frame between, so the
    // carried trigger cannot have been consumed yet.
    a.setController("second");
    EXPECT_EQ(a.controller, "second");
    EXPECT_EQ(a.currentState(), "b") << "the new controller starts in its default state";
    EXPECT_TRUE(a.getBool("run"));
    EXPECT_TRUE(a.isTriggerSet("carry"));
    EXPECT_EQ(a.getInt("speed"), 7) << "same name, other type: the new default";
    EXPECT_FLOAT_EQ(a.getFloat("fresh"), 0.5f);

    LogCapture log;
    // Nothing was added or written under this name. The failed switch must change nothing: the
    // controller's name and the kept values stand as they were.
    a.setController("missing");
    EXPECT_TRUE(log.contains("cannot switch to controller 'missing'"));
    EXPECT_EQ(a.controller, "second") << "a controller that cannot load leaves the old one on";
    EXPECT_TRUE(a.getBool("run"));
}

TEST_F(AnimatorParameters, DisabledOrInactiveAnimatorIsFrozen) {
    library().add("walker", kWalker);
    Animator& a = figure("walker");
    frames(10);
    double before = a.stateTime();
    a.setEnabled(false);
    // Set while frozen, so the condition holds through 20 frames without being acted on; the
    // single frame after enabling is enough to take the transition.
    a.setBool("walk", true);
    frames(20);
    // Compared exactly, because a frozen animator adds no time at all and there is no rounding to
    // allow for.
    EXPECT_EQ(a.stateTime(), before);
    EXPECT_EQ(a.currentState(), "idle") << "no transition while disabled";
    EXPECT_TRUE(a.getBool("walk")) << "parameters can still be set";
    a.setEnabled(true);
    frames(1);
    EXPECT_EQ(a.currentState(), "walk") << "re-enabled, it carries on from where it stood";

    double walking = a.stateTime();
    // Here the object is switched off and not the component; the animator's time has to stop in
    // the same way.
    a.object().setActive(false);
    frames(20);
    EXPECT_EQ(a.stateTime(), walking);
}

TEST_F(AnimatorParameters, UnknownStateInPlayIsLoggedOnceAndIgnored) {
    library().add("walker", kWalker);
    Animator& a = figure("walker");
    frames(1);
    LogCapture log;
    // A misspelt state again, asked for twice. The animator stays where it is and logs the name
    // once, as it does for unknown parameters.
    a.play("strkie");
    a.play("strkie");
    EXPECT_EQ(log.count("no state 'strkie'"), 1);
    EXPECT_EQ(a.currentState(), "idle");
}

}  // namespace
}  // namespace engine::testing
