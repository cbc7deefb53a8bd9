// Walks the officer (or, while he drives, his car) to a place the way a player's thumb does: a finger goes down in the lower half of
// the screen and is dragged towards where he should go next, as the main camera shows it. The way is
// planned over the navigation mesh, so he goes round buildings instead of into them; the drag aims at
// the next corner of that path. Used by the runner's walk_to and by the autoplay bot.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/core/Vec3.hpp"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app {

class ThumbWalk {
public:
    // Fingers the runner's script drives stay clear of this one.
    static constexpr int kFinger = 8;

    struct Goal {
        std::string object;  // an object path, followed as it moves; empty: `point`
        engine::Vec3 point;
        float radius = 1.5f;  // close enough, on the ground
    };

    ThumbWalk(engine::Engine& engine, Goal goal, int finger = kFinger);
    ~ThumbWalk();
    ThumbWalk(const ThumbWalk&) = delete;
    ThumbWalk& operator=(const ThumbWalk&) = delete;

    enum class Status {
        Walking,
        Arrived,  // within the radius, or he got into a vehicle on the way (the walk was for that)
        Lost,  // nobody tagged "police" or no such goal object now (between two scenes, say)
    };
    // Once per frame, before the frame runs: presses, drags or, on arrival, lifts the finger.
    Status step();
    // Lifts the finger if it is down (also done on destruction).
    void release();
    // Walks on to another goal without lifting the thumb, as a player turns to the next target.
    void setGoal(Goal goal);

    // Ground distance from the officer to the goal, as of the last step; none while nobody was there.
    std::optional<float> distance() const { return distance_; }
    // The corners still ahead, for the inspector's world view.
    const std::vector<engine::Vec3>& path() const { return path_; }
    const Goal& goal() const { return goal_; }

private:
    void plan(const engine::Vec3& from, const engine::Vec3& to);
    engine::Vec3 nextCorner(const engine::Vec3& from, const engine::Vec3& to);

    engine::Engine& engine_;
    Goal goal_;
    int finger_;
    bool fingerDown_ = false;
    engine::Vec2 fingerAt_;
    std::optional<float> distance_;
    std::vector<engine::Vec3> path_;
    double plannedAt_ = -1.0;  // game seconds
    engine::Vec3 plannedTo_;
    engine::Ref<engine::SceneObject> moving_;  // what the thumb moved at the last step
    bool moved_ = false;                       // a step has run
};

float groundDistance(const engine::Vec3& a, const engine::Vec3& b);

}  // namespace app
