/*
 * Drives delayed calls and coroutine routines by stepping frames of 0.02 s and checks when they
 * run, in what order, and what stops them. Delayed calls are queued by operation name and run in a
 * later frame, whereas a routine's body starts inside `startRoutine` and gives control back at its
 * first wait. The two differ on deactivation: a delayed call still fires, a routine is stopped.
 * Expected counts follow from the frames stepped, so changing a delay or a frame count means
 * working them out again.
 */
#include "CoreFixture.hpp"

namespace engine::testing {
namespace {

using DelayedCalls = CoreTest;
using Routines = CoreTest;

TEST_F(DelayedCalls, SeveralPendingCallsOfOneNameAllFireInDueOrder) {
    SceneObject& o = scene().createObject("O");
    Recorder& r = addRecorder(o, "r");
    frames(1);
    r.invoke("ping", 0.1f);
    r.invoke("ping", 0.1f);
    r.invoke("ping", 0.05f);
    EXPECT_TRUE(r.isInvoking("ping"));
    frames(3);  // +0.06 s
    // After 0.06 s only the 0.05 s call is due, although it was queued last. The two 0.1 s calls
    // follow by 0.12 s and are not merged into one.
    EXPECT_EQ(r.pings, 1);
    frames(3);  // +0.12 s
    EXPECT_EQ(r.pings, 3);
    EXPECT_FALSE(r.isInvoking("ping"));
}

TEST_F(DelayedCalls, RunWhileTheObjectIsInactiveAndCanBeCancelled) {
    SceneObject& o = scene().createObject("O");
    Recorder& r = addRecorder(o, "r");
    frames(1);
    r.invoke("ping", 0.02f);
    // The call is already pending when the object goes inactive and still fires once its 0.02 s
    // have passed.
    o.setActive(false);
    frames(2);
    EXPECT_EQ(r.pings, 1);
    r.invoke("ping", 0.02f);
    r.cancelInvoke("ping");
    frames(2);
    EXPECT_EQ(r.pings, 1);
}

TEST_F(DelayedCalls, UnknownOperationIsAnErrorNamingTheCaller) {
    SceneObject& o = scene().createObject("Caller");
    Recorder& r = addRecorder(o, "r");
    LogCapture log;
    r.invoke("pnig", 1.0f);
    EXPECT_TRUE(log.contains("invoke: Recorder on /Caller has no operation 'pnig'"));
    // The mistyped name is caught when `invoke` is called, so nothing is left in the queue to fail
    // a second later.
    EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);
}

TEST_F(DelayedCalls, ZeroDelayCallMadeDuringTheCallStepWaitsAFrame) {
    SceneObject& o = scene().createObject("O");
    Recorder& r = addRecorder(o, "r");
    // If the call step also ran calls queued during it, this would keep it busy without end.
    // Waiting a frame gives one ping per frame: 1 after the first, 3 after two more.
    r.onPing = [](Recorder& self) { self.invoke("ping", 0.0f); };  // calls itself again at once
    frames(1);
    r.invoke("ping", 0.0f);
    frames(1);
    EXPECT_EQ(r.pings, 1) << "the call it made is not run in the same call step";
    frames(2);
    EXPECT_EQ(r.pings, 3);
}

class Counter : public Component {
public:
    // Has to be set before a routine of this component starts, since the bodies write through it
    // without a check.
    std::vector<std::string>* journal = nullptr;
    int ticks = 0;
    // Waits after the last tick as well, so "done" comes one full wait after it: with n = 3 and
    // 0.2 s the ticks fall at 0, 0.2 and 0.4 s, and "done" at 0.6 s.
    Routine count(int n, float every) {
        for (int i = 0; i < n; ++i) {
            ++ticks;
            journal->push_back("tick" + std::to_string(ticks));
            co_await wait(every);
        }
        journal->push_back("done");
    }
    // Stopping does not cut the body off in mid-run: it goes on to its next `co_await` and is not
    // resumed from there. "after-stop" is therefore written and "never" is not.
    Routine stopper() {
        journal->push_back("before");
        co_await nextFrame();
        stopAllRoutines();  // the caller included
        journal->push_back("after-stop");
        co_await nextFrame();
        journal->push_back("never");
    }
};

TEST_F(Routines, BodyRunsAtOnceUpToItsFirstWaitThenOnGameTime) {
    SceneObject& o = scene().createObject("O");
    auto& c = o.addComponent<Counter>();
    c.journal = &journal;
    RoutineHandle h = c.startRoutine(c.count(3, 0.2f));
    EXPECT_EQ(journal, (Journal{"tick1"}));
    frames(9);  // 0.18 s
    // Nine frames make 0.18 s, short of the 0.2 s wait; the tenth reaches it. Twenty more bring
    // the total to 0.6 s, where the routine ends.
    EXPECT_EQ(c.ticks, 1);
    frames(1);
    EXPECT_EQ(c.ticks, 2);
    frames(20);
    EXPECT_EQ(journal.back(), "done");
    EXPECT_FALSE(engine.scheduler().isRunning(h));
}

TEST_F(Routines, WaitShorterThanAFrameResumesEveryFrame) {
    SceneObject& o = scene().createObject("O");
    auto& c = o.addComponent<Counter>();
    c.journal = &journal;
    c.startRoutine(c.count(100, 0.002f));
    frames(5, 1.0f / 60.0f);
    // One tick from the start plus one for each of the 5 frames. A frame of 1/60 s spans several
    // waits of 0.002 s, yet the missed ones are not made up.
    EXPECT_EQ(c.ticks, 6);
}

// Starts a routine from inside a frame, in the hook `from` names, and notes the frames it runs in.
class FrameWatcher : public Component {
public:
    std::string from;
    float waitFor = 0.0f;
    std::vector<std::int64_t> seen;  // frame numbers: where the body began, where it resumed

    void start() override { begin("start"); }
    void fixedUpdate() override { begin("fixedUpdate"); }
    void update() override { begin("update"); }
    void lateUpdate() override { begin("lateUpdate"); }
    void later() { begin("delayed call"); }
    // The hooks all come through here and the one whose name matches `from` starts the routine.
    // `started_` is needed because hooks such as `update` come round again every frame and would
    // start further copies.
    void begin(const std::string& hook) {
        if (hook != from || started_) return;
        started_ = true;
        startRoutine(watch());
    }
    Routine watch() {
        seen.push_back(time().frameCount());
        co_await wait(waitFor);
        seen.push_back(time().frameCount());
        co_await nextFrame();  // a wait begun by a resumed routine
        seen.push_back(time().frameCount());
    }
    // Needed for `invoke("later", ...)`, which finds the operation by name.
    static void describe(TypeBuilder<FrameWatcher>& t) { t.op("later", &FrameWatcher::later); }

private:
    bool started_ = false;
};

TEST_F(Routines, AWaitShorterThanAFrameBegunInsideAFrameResumesOnTheNextFrame) {
    engine.types().add<FrameWatcher>("FrameWatcher");
    for (const char* hook : {"start", "fixedUpdate", "update", "delayed call", "lateUpdate"}) {
        for (float seconds : {0.0f, 0.001f}) {
            SCOPED_TRACE(std::string(hook) + ", wait " + std::to_string(seconds));
            SceneObject& o = scene().createObject(hook);
            // Made from the registered type so that "later" can be found on it when the delayed
            // call is the starting point.
            auto& w = static_cast<FrameWatcher&>(o.attach(engine.types().find("FrameWatcher")->create()));
            w.from = hook;
            w.waitFor = seconds;
            if (w.from == "delayed call") w.invoke("later", 0.0f);
            frames(4);
            // Four frames leave room for the start and both resumes, which take three frames in a
            // row. The size is asserted because the lines below index into the list.
            ASSERT_EQ(w.seen.size(), 3u);
            EXPECT_EQ(w.seen[1], w.seen[0] + 1);
            EXPECT_EQ(w.seen[2], w.seen[1] + 1);
            scene().destroy(o);
        }
    }
}

TEST_F(Routines, StopByHandleDeactivationOrFromInside) {
    SceneObject& o = scene().createObject("O");
    auto& c = o.addComponent<Counter>();
    c.journal = &journal;
    // One hundred waits of 0.02 s last 2 s, far longer than the frames stepped here, so a halt in
    // the ticks can only come from stopping.
    RoutineHandle h = c.startRoutine(c.count(100, 0.02f));
    frames(2);
    c.stopRoutine(h);
    int ticks = c.ticks;
    frames(3);
    EXPECT_EQ(c.ticks, ticks);

    c.startRoutine(c.count(100, 0.02f));
    o.setActive(false);
    o.setActive(true);
    // Read after the start, because `startRoutine` has already added one tick. Switching the
    // object on again does not bring the routine back.
    ticks = c.ticks;
    frames(3);
    EXPECT_EQ(c.ticks, ticks) << "deactivation stops the object's routines";

    journal.clear();
    c.startRoutine(c.stopper());
    frames(4);
    EXPECT_EQ(journal, (Journal{"before", "after-stop"}));
    EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
}

TEST_F(Routines, SeveralCopiesRunTogetherAndDieWithTheirObject) {
    SceneObject& o = scene().createObject("O");
    auto& c = o.addComponent<Counter>();
    c.journal = &journal;
    c.startRoutine(c.count(10, 0.02f));
    c.startRoutine(c.count(10, 0.02f));
    frames(2);
    // Each copy ticks once at its start and once in each of 2 frames: 2 * 3 = 6.
    EXPECT_EQ(c.ticks, 6);
    scene().destroy(o);
    frames(3);
    EXPECT_EQ(c.ticks, 6);
    EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
}

TEST_F(Routines, HostedRoutineRunsAnotherComponentsCode) {
    SceneObject& host = scene().createObject("Host");
    SceneObject& other = scene().createObject("Other");
    auto& runner = host.addComponent<Counter>();
    auto& code = other.addComponent<Counter>();
    // The body runs on `code`, so `runner` needs no journal although it hosts the routine.
    code.journal = &journal;
    runner.startRoutine(code.count(10, 0.02f));
    // `other` stays active throughout, so the single tick made at the start shows that the host's
    // state decides.
    host.setActive(false);
    frames(3);
    EXPECT_EQ(code.ticks, 1) << "the routine belongs to its host";
}

TEST_F(Routines, TheQueueIsListedForToolsInDueOrderWithoutWhatWasCancelled) {
    SceneObject& o = scene().createObject("O");
    Recorder& r = addRecorder(o, "r");
    auto& c = o.addComponent<Counter>();
    c.journal = &journal;
    frames(1);  // 0.02
    r.invoke("ping", 0.5f);
    r.invoke("ping", 0.1f);
    r.invoke("pong", 0.2f);
    r.cancelInvoke("pong");
    c.startRoutine(c.count(3, 0.3f));
    // The clock stood at 0.02 s when these were queued, so they are due at 0.12 and 0.52 s, sorted
    // by due time and not by when they were queued. The routine's 0.3 s wait ends at 0.32 s in the
    // same way.
    auto calls = engine.scheduler().pendingCallList();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "ping");
    EXPECT_NEAR(calls[0].due, 0.12, 1e-6);
    EXPECT_NEAR(calls[1].due, 0.52, 1e-6);
    EXPECT_EQ(calls[0].target, &r);
    auto routines = engine.scheduler().routineList();
    ASSERT_EQ(routines.size(), 1u);
    EXPECT_EQ(routines[0].owner, &c);
    ASSERT_TRUE(routines[0].wakesAt);
    EXPECT_NEAR(*routines[0].wakesAt, 0.32, 1e-6);
}

}  // namespace
}  // namespace engine::testing
