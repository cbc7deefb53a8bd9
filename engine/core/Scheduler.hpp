// Delayed calls by operation name and timed routines, both on the game clock in one time-ordered queue each.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.hpp"

namespace engine {

class Component;
class Time;
struct OpInfo;

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Delayed calls. A call whose component is destroyed by the time it is due is dropped.
    void invoke(Component& target, const OpInfo& op, float seconds);
    bool isInvoking(const Component& target, std::string_view op) const;
    void cancelInvoke(const Component& target, std::string_view op);
    void cancelInvokes(const Component& target);
    std::size_t pendingCalls() const { return calls_.size(); }
    // Frame step: runs the calls that are due, in due-time order; calls made meanwhile wait a frame.
    void runDueCalls();

    // Routines. The body runs at once up to its first wait.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Component& owner);
    bool isRunning(RoutineHandle handle) const { return routines_.contains(handle.id); }
    std::size_t runningRoutines() const { return routines_.size(); }
    // Frame step: resumes the routines whose wait is over, in due-time order. A wait begun in this
    // frame (in start, a fixed step, an update, a delayed call or a resumed routine) is never over
    // before the next frame, however short it is.
    void resumeDueRoutines();

    // Drops queued work of destroyed components; run before their memory is released.
    void purgeDestroyed();

    // What is queued, for the inspector: each pending call by due time, and each routine with the game
    // time its wait ends (none while it runs or has not waited yet).
    struct PendingCall {
        const Component* target;
        std::string_view op;
        double due;
    };
    struct RoutineInfo {
        const Component* owner;
        std::optional<double> wakesAt;
    };
    std::vector<PendingCall> pendingCallList() const;
    std::vector<RoutineInfo> routineList() const;

    // Called by WaitSeconds.
    void scheduleResume(std::uint64_t routine, float seconds);

private:
    struct Call {
        double due;
        std::uint64_t seq;
        Component* target;
        const OpInfo* op;
        bool cancelled;
    };
    struct Wake {
        double due;
        std::uint64_t seq;
        std::uint64_t routine;
        std::int64_t frame;  // the frame the wait began in
    };
    struct RoutineState {
        Routine::Handle handle;
        const Component* owner;
        std::uint64_t wakeSeq = 0;
        bool running = false;
        bool stopRequested = false;
    };

    void resume(std::uint64_t id);
    void destroyRoutine(std::unordered_map<std::uint64_t, RoutineState>::iterator it);

    const Time& time_;
    std::vector<Call> calls_;  // min-heap on (due, seq)
    std::vector<Wake> wakes_;  // min-heap on (due, seq)
    std::unordered_map<std::uint64_t, RoutineState> routines_;
    std::uint64_t nextSeq_ = 1;
    std::uint64_t nextRoutine_ = 1;
};

}  // namespace engine
