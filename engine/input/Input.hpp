// Touch input: the front end (desktop window or headless runner) feeds raw pointer events between
// frames, and the first step of each frame turns them into that frame's touches.
//
// Positions are screen pixels with the origin at the bottom-left corner and y up, the convention phone
// engines use for touches; the desktop flips its window's y before feeding. Finger 0 is the primary
// pointer: the desktop's mouse, and the finger the single-pointer view below reports.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/input/Touch.hpp"

namespace engine {

class Input : public EngineSystem {
public:
    FrameSlot slot() const override { return FrameSlot::Input; }
    // Raw events, queued for the next frame in the order they arrive. Finger ids are non-negative.
    // Every touch shows one Began frame and one Ended frame, even when its down and up arrive between
    // the same two frames: the up (and anything after it for that finger) then waits one frame.
    // A down for a finger that is already down counts as a move; a move or up for a finger that is
    // not down is ignored. Both are logged.
    void pointerDown(int finger, Vec2 position);
    void pointerMove(int finger, Vec2 position);
    void pointerUp(int finger, Vec2 position);

    // Sees every raw event as it is fed, before any check: a session recorder keeps them so that a
    // replay feeds exactly the same calls. Pass an empty function to stop.
    enum class EventKind { Down, Move, Up };
    using Observer = std::function<void(EventKind kind, int finger, Vec2 position)>;
    void setObserver(Observer observer) { observer_ = std::move(observer); }

    // This frame's touches, in the order their fingers went down.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Index out of range is a programming error: logged, and an empty Ended touch with finger -1 returned.
    const Touch& touch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    // This frame's touch of that finger, or null.
    const Touch* findTouch(int fingerId) const;

    // The primary pointer (finger 0). Down: its Began frame, which also counts as held. Held: down and
    // not on its release frame. Up: its release frame. Position: where it is, or was last seen.
    bool pointerDown() const;
    bool pointerHeld() const;
    bool pointerUp() const;
    Vec2 pointerPosition() const { return primaryPosition_; }

    // Counts the frames whose touches were built; lets the UI check that it runs after input.
    std::int64_t framesBuilt() const { return framesBuilt_; }

    void beginFrame(float dt) override;

private:
    struct Event {
        EventKind kind;
        int finger;
        Vec2 position;
    };
    struct Tracked {
        Touch touch;
        Vec2 previous;  // position at the end of the previous frame
    };

    void queue(EventKind kind, const char* name, int finger, Vec2 position);
    Tracked* tracked(int finger);

    std::vector<Event> pending_;
    std::vector<Tracked> tracked_;
    std::vector<Touch> touches_;
    Vec2 primaryPosition_;
    std::int64_t framesBuilt_ = 0;
    Observer observer_;
};

// Owns the Input system and a Screen in the engine, both provided as services. Installing twice logs a
// warning and returns the Input already there.
Input& installInput(Engine& engine);

}  // namespace engine
