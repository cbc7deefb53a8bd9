/*
 * Turns raw pointer events into one fixed set of touches per frame. The feeding calls pass through
 * queue() into pending_, and beginFrame() replays them onto tracked_, which lives across frames,
 * then copies the result into touches_ for the queries to read. An event fed after beginFrame()
 * therefore shows in the next frame at the earliest.
 */
#include "engine/input/Input.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/core/Log.hpp"
#include "engine/input/Screen.hpp"

namespace engine {

namespace {

constexpr int kPrimaryFinger = 0;

std::string describe(int finger, Vec2 p) {
    return "finger " + std::to_string(finger) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

}  // namespace

void Input::pointerDown(int finger, Vec2 position) { queue(EventKind::Down, "pointerDown", finger, position); }
void Input::pointerMove(int finger, Vec2 position) { queue(EventKind::Move, "pointerMove", finger, position); }
void Input::pointerUp(int finger, Vec2 position) { queue(EventKind::Up, "pointerUp", finger, position); }

void Input::queue(EventKind kind, const char* name, int finger, Vec2 position) {
    if (observer_) observer_(kind, finger, position);
    if (finger < 0) {
        log::warning(std::string(name) + ": finger ids are non-negative, got " + std::to_string(finger) +
                     "; ignored");
        return;
    }
    // A NaN or infinity let through would be stored as the touch position and spread into
    // deltaPosition.
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        log::warning(std::string(name) + ": position of finger " + std::to_string(finger) +
                     " is not a finite number; ignored");
        return;
    }
    pending_.push_back(Event{kind, finger, position});
}

// The result points into tracked_, so it holds only until an entry is added or erased.
Input::Tracked* Input::tracked(int finger) {
    for (auto& t : tracked_)
        if (t.touch.fingerId == finger) return &t;
    return nullptr;
}

void Input::beginFrame(float /*dt*/) {
    // Ended touches go now rather than at their release, which keeps the release readable for its
    // whole frame. This must come before the replay, or a waiting Down for the same finger would
    // be taken as a move of the old touch.
    std::erase_if(tracked_, [](const Tracked& t) { return t.touch.phase == TouchPhase::Ended; });
    for (auto& t : tracked_) {
        // Saved before any event is applied, so deltaPosition is the frame's net movement: moves
        // from (0, 0) to (3, 0) and on to (5, 0) give one delta of (5, 0).
        t.previous = t.touch.position;
        t.touch.phase = TouchPhase::Stationary;
    }

    // A finger gets at most one phase change (Began or Ended) per frame; its later events wait.
    std::vector<Event> later;
    std::unordered_set<int> waiting;
    for (const Event& e : pending_) {
        // After a finger's Up, the rest of its events are carried over in order. Down, Up, Down
        // fed between two frames gives Began now, Ended in the next frame and a new Began in the
        // one after.
        if (waiting.contains(e.finger)) {
            later.push_back(e);
            continue;
        }
        Tracked* t = tracked(e.finger);
        switch (e.kind) {
            case EventKind::Down:
                if (!t) {
                    tracked_.push_back(Tracked{Touch{e.finger, e.position, Vec2::zero(), TouchPhase::Began}, e.position});
                    break;
                }
                log::warning("pointerDown: " + describe(e.finger, e.position) + " is already down; taken as a move");
                // Only the position changes; the phase stays, so a repeated Down does not show a
                // second Began.
                t->touch.position = e.position;
                break;
            case EventKind::Move:
                if (!t) {
                    log::warning("pointerMove: " + describe(e.finger, e.position) + " is not down; ignored");
                    break;
                }
                t->touch.position = e.position;
                break;
            case EventKind::Up:
                if (!t) {
                    log::warning("pointerUp: " + describe(e.finger, e.position) + " is not down; ignored");
                    break;
                }
                waiting.insert(e.finger);
                if (t->touch.phase == TouchPhase::Began) {
                    later.push_back(e);  // a tap within one frame: the Began frame first, the release next
                    break;
                }
                t->touch.position = e.position;
                t->touch.phase = TouchPhase::Ended;
                break;
        }
    }
    // The held-over events become the front of the queue, ahead of whatever is fed before the next
    // frame.
    pending_ = std::move(later);

    touches_.clear();
    for (auto& t : tracked_) {
        // A finger that goes down at (0, 0) and moves to (4, 0) before the same frame starts at
        // (4, 0) with a zero delta. An Ended touch does get its delta, but keeps its phase.
        if (t.touch.phase != TouchPhase::Began) {
            t.touch.deltaPosition = t.touch.position - t.previous;
            if (t.touch.phase == TouchPhase::Stationary && t.touch.deltaPosition != Vec2::zero())
                t.touch.phase = TouchPhase::Moved;
        }
        if (t.touch.fingerId == kPrimaryFinger) primaryPosition_ = t.touch.position;
        touches_.push_back(t.touch);
    }
    ++framesBuilt_;
}

// The reference points into touches_, which beginFrame() refills, so it must not be kept into the
// next frame.
const Touch& Input::touch(int index) const {
    static const Touch none{};
    if (index < 0 || index >= touchCount()) {
        log::error("Input::touch(" + std::to_string(index) + "): there are " + std::to_string(touchCount()) +
                   " touches this frame");
        return none;
    }
    return touches_[static_cast<std::size_t>(index)];
}

const Touch* Input::findTouch(int fingerId) const {
    auto it = std::find_if(touches_.begin(), touches_.end(), [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches_.end() ? nullptr : &*it;
}

bool Input::pointerDown() const {
    const Touch* t = findTouch(kPrimaryFinger);
    return t && t->phase == TouchPhase::Began;
}

bool Input::pointerHeld() const {
    const Touch* t = findTouch(kPrimaryFinger);
    return t && t->phase != TouchPhase::Ended;
}

bool Input::pointerUp() const {
    const Touch* t = findTouch(kPrimaryFinger);
    return t && t->phase == TouchPhase::Ended;
}

Input& installInput(Engine& engine) {
    if (Input* existing = engine.find<Input>()) {
        log::warning("installInput: input is already installed");
        return *existing;
    }
    // A Screen already in the engine is kept, so only the missing one is created.
    if (!engine.find<Screen>()) engine.own(std::make_unique<Screen>());
    return engine.own(std::make_unique<Input>());
}

}  // namespace engine
