/*
 * Runs delayed calls and coroutine routines against the engine clock. Both wait in heaps ordered
 * by due time and then by a shared sequence number. A routine's state lives in routines_ under its
 * id, and wake entries carry only that id, so a wake that outlives its routine is recognised and
 * dropped. Calls and routines keep plain pointers to their components, so purgeDestroyed has to
 * run before a destroyed component's memory is released.
 */
#include "engine/core/Scheduler.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace engine {

namespace {

// Frame times are float steps summed into a double clock; without a little slack a 0.2 s wait at 50 fps
// would land one frame late on rounding alone.
constexpr double kDueSlack = 1e-5;

// The standard heap functions keep the largest element in front, so comparing by "later" puts the
// earliest there. With equal due times, sequence 4 runs before sequence 7.
template <class T>
bool later(const T& a, const T& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

}  // namespace

// Rethrows to learn the exception's type. Nothing escapes from here, so the routine simply ends
// instead of throwing through resume.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("routine failed: ") + e.what());
    } catch (...) {
        log::error("routine failed with an unknown exception");
    }
}

void WaitSeconds::await_suspend(Routine::Handle handle) const {
    // start fills in the scheduler and id before it first resumes the body, so both are set by the
    // time a wait is reached.
    auto& promise = handle.promise();
    promise.scheduler->scheduleResume(promise.id, seconds);
}

Scheduler::~Scheduler() {
    for (auto& [id, state] : routines_) state.handle.destroy();
}

void Scheduler::invoke(Component& target, const OpInfo& op, float seconds) {
    // A negative delay counts as 0. The address of op is kept, so the OpInfo must outlive the
    // call.
    calls_.push_back(Call{time_.time() + std::max(0.0f, seconds), nextSeq_++, &target, &op, false});
    std::push_heap(calls_.begin(), calls_.end(), later<Call>);
}

bool Scheduler::isInvoking(const Component& target, std::string_view op) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.target == &target && c.op->name == op;
    });
}

void Scheduler::cancelInvoke(const Component& target, std::string_view op) {
    // Only marks the entries, since taking them out of the middle would break the heap;
    // runDueCalls or purgeDestroyed drops them later.
    for (Call& c : calls_)
        if (c.target == &target && c.op->name == op) c.cancelled = true;
}

void Scheduler::cancelInvokes(const Component& target) {
    for (Call& c : calls_)
        if (c.target == &target) c.cancelled = true;
}

void Scheduler::runDueCalls() {
    const double now = time_.time() + kDueSlack;
    // Calls queued by the calls run here get a sequence number at or above this limit and wait for
    // the next pass. Without it, a call that re-queues itself with no delay would keep the loop
    // running forever.
    const std::uint64_t limit = nextSeq_;
    while (!calls_.empty() && calls_.front().due <= now && calls_.front().seq < limit) {
        std::pop_heap(calls_.begin(), calls_.end(), later<Call>);
        // Copied and removed before it runs, because the call may queue more and reallocate
        // calls_.
        Call call = calls_.back();
        calls_.pop_back();
        if (call.cancelled || call.target->destroyed()) continue;
        try {
            call.op->call(*call.target);
        } catch (const std::exception& e) {
            log::error("delayed call " + call.op->name + " on " + call.target->object().path() + " failed: " + e.what());
        }
    }
}

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.release();
    if (!handle) return {};
    std::uint64_t id = nextRoutine_++;
    handle.promise().scheduler = this;
    handle.promise().id = id;
    routines_.emplace(id, RoutineState{handle, &owner});
    // The body runs up to its first suspension before start returns, so the returned handle may
    // already belong to a finished routine. Stopping it then does nothing, as its id is gone from
    // the map.
    resume(id);
    return RoutineHandle{id};
}

void Scheduler::resume(std::uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    // While this is set, stop only records the request, so the entry looked up again below still
    // exists.
    it->second.running = true;
    Routine::Handle handle = it->second.handle;
    handle.resume();
    // The body may have started or stopped other routines; look the state up again.
    it = routines_.find(id);
    it->second.running = false;
    if (handle.done() || it->second.stopRequested) destroyRoutine(it);
}

void Scheduler::destroyRoutine(std::unordered_map<std::uint64_t, RoutineState>::iterator it) {
    Routine::Handle handle = it->second.handle;
    // The entry goes first, so destructors of the frame's locals that call back into the scheduler
    // no longer find this routine.
    routines_.erase(it);
    handle.destroy();
}

void Scheduler::stop(RoutineHandle handle) {
    auto it = routines_.find(handle.id);
    if (it == routines_.end()) return;
    // A routine that stops itself ends when it next suspends: its frame is in use until then.
    if (it->second.running) it->second.stopRequested = true;
    else destroyRoutine(it);
}

void Scheduler::stopAll(const Component& owner) {
    // Ids are collected first because stop erases from the map being walked.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, state] : routines_)
        if (state.owner == &owner) ids.push_back(id);
    for (std::uint64_t id : ids) stop(RoutineHandle{id});
}

void Scheduler::scheduleResume(std::uint64_t routine, float seconds) {
    auto it = routines_.find(routine);
    if (it == routines_.end()) return;
    std::uint64_t seq = nextSeq_++;
    // Only the newest wake counts; resumeDueRoutines ignores an entry whose number differs.
    it->second.wakeSeq = seq;
    wakes_.push_back(Wake{time_.time() + std::max(0.0f, seconds), seq, routine, time_.frameCount()});
    std::push_heap(wakes_.begin(), wakes_.end(), later<Wake>);
}

void Scheduler::resumeDueRoutines() {
    const double now = time_.time() + kDueSlack;
    const std::int64_t frame = time_.frameCount();
    std::vector<Wake> nextFrame;  // due by the clock but begun in this frame
    while (!wakes_.empty() && wakes_.front().due <= now) {
        std::pop_heap(wakes_.begin(), wakes_.end(), later<Wake>);
        Wake wake = wakes_.back();
        wakes_.pop_back();
        auto it = routines_.find(wake.routine);
        if (it == routines_.end() || it->second.wakeSeq != wake.seq) continue;  // stopped meanwhile
        // A wait begun in this frame never ends in it: a zero wait started in frame 12 is held
        // back here and resumes in frame 13 at the earliest.
        if (wake.frame >= frame) {
            nextFrame.push_back(wake);
            continue;
        }
        resume(wake.routine);
    }
    // Put back only after the loop, which would otherwise pop the same due entries again without
    // end. They keep their sequence numbers and so their order.
    for (const Wake& w : nextFrame) {
        wakes_.push_back(w);
        std::push_heap(wakes_.begin(), wakes_.end(), later<Wake>);
    }
}

void Scheduler::purgeDestroyed() {
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || c.target->destroyed(); });
    // Erasing from the middle breaks the heap order, so it is rebuilt.
    std::make_heap(calls_.begin(), calls_.end(), later<Call>);
    std::vector<std::uint64_t> ids;
    for (const auto& [id, state] : routines_)
        if (state.owner->destroyed()) ids.push_back(id);
    for (std::uint64_t id : ids) stop(RoutineHandle{id});
    // Runs after the stops above, so the wakes of routines just destroyed go in the same pass.
    std::erase_if(wakes_, [this](const Wake& w) { return !routines_.contains(w.routine); });
    std::make_heap(wakes_.begin(), wakes_.end(), later<Wake>);
}

std::vector<Scheduler::PendingCall> Scheduler::pendingCallList() const {
    std::vector<PendingCall> out;
    for (const Call& c : calls_)
        if (!c.cancelled && !c.target->destroyed()) out.push_back({c.target, c.op->name, c.due});
    // The heap's array has only its front entry in a known place, so the list needs a full sort by
    // due time.
    std::stable_sort(out.begin(), out.end(), [](const PendingCall& a, const PendingCall& b) { return a.due < b.due; });
    return out;
}

std::vector<Scheduler::RoutineInfo> Scheduler::routineList() const {
    std::vector<std::pair<std::uint64_t, RoutineInfo>> byId;
    for (const auto& [id, state] : routines_) {
        // wakesAt stays empty unless a wake matches the routine's current sequence number, as for
        // one that has not waited on the clock yet.
        RoutineInfo info{state.owner, std::nullopt};
        for (const Wake& w : wakes_)
            if (w.routine == id && w.seq == state.wakeSeq) info.wakesAt = w.due;
        byId.emplace_back(id, info);
    }
    // In the order they were started, whatever the map's order.
    std::sort(byId.begin(), byId.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RoutineInfo> out;
    for (const auto& [id, info] : byId) out.push_back(info);
    return out;
}

}  // namespace engine
