#include "app/common/ThumbWalk.hpp"

#include <cmath>
#include <optional>

#include "app/common/Query.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/navigation/NavigationWorld.hpp"
#include "engine/render/Camera.hpp"
#include "game/player/VehicleMode.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/policemain.hpp"

namespace app {

namespace {

// How far the finger is dragged from where it went down: past the joystick's run threshold and within
// its reach on a phone-sized canvas, as a player runs with a thumb.
constexpr float kDrag = 80.0f;  // screen pixels
// A corner this close is passed; the drag turns to the next one.
constexpr float kCornerReach = 0.5f;  // metres
// The path is planned again this often, and whenever the goal moves: a push by a criminal or a
// moving goal must not leave the thumb aiming at a stale corner.
constexpr double kReplanSeconds = 0.5;

// Which way to drag on the screen to walk from `from` towards `to`: a short step along the ground,
// as the camera shows it. Measuring a step rather than the goal itself keeps the direction right for
// a goal behind the camera or far off the screen. Zero when the officer is not in front of the camera.
engine::Vec2 screenDirection(const engine::Camera& camera, const engine::Vec3& from, const engine::Vec3& to) {
    engine::Vec3 along{to.x - from.x, 0.0f, to.z - from.z};
    engine::Vec3 here = camera.worldToScreen(from);
    engine::Vec3 there = camera.worldToScreen(from + along.normalized());
    if (here.z <= 0.0f || there.z <= 0.0f) return engine::Vec2::zero();
    return engine::Vec2{there.x - here.x, there.y - here.y}.normalized();
}

// What the thumb moves: the officer on foot, the vehicle he is in while he rides one (he stays parked
// where he got in): the police car, or the boat, jet ski or plane the camera follows.
engine::SceneObject* mover(engine::SceneObject& officer) {
    auto* cop = officer.getComponent<game::policemain>();
    if (!cop) return &officer;
    if (cop->cardrive()) return cop->car ? cop->car.get() : &officer;
    const std::optional<game::Vehicle> in = game::VehicleMode::boarded(*cop);
    engine::Camera* camera = in ? engine::Camera::main(officer.scene().engine()) : nullptr;
    auto* follow = camera ? camera->getComponent<game::cameramovement>() : nullptr;
    engine::SceneObject* vehicle = follow ? (follow->*game::VehicleMode::row(*in).target).get() : nullptr;
    return vehicle ? vehicle : &officer;
}

}  // namespace

float groundDistance(const engine::Vec3& a, const engine::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

ThumbWalk::ThumbWalk(engine::Engine& engine, Goal goal, int finger)
    : engine_(engine), goal_(std::move(goal)), finger_(finger) {}

ThumbWalk::~ThumbWalk() { release(); }

void ThumbWalk::release() {
    if (!fingerDown_) return;
    fingerDown_ = false;
    if (auto* input = engine_.find<engine::Input>()) input->pointerUp(finger_, fingerAt_);
}

void ThumbWalk::setGoal(Goal goal) {
    goal_ = std::move(goal);
    path_.clear();
    plannedAt_ = -1.0;
}

ThumbWalk::Status ThumbWalk::step() {
    // Looked up every frame: the officer and the goal may change places, or be rebuilt by a reload.
    engine::SceneObject* officer = engine_.findWithTag("police");
    engine::SceneObject* goal = goal_.object.empty() ? nullptr : findObject(engine_, goal_.object);
    if (!officer || (!goal_.object.empty() && !goal)) {
        distance_.reset();
        return Status::Lost;
    }
    engine::SceneObject* moving = mover(*officer);
    // He got into a vehicle on the way: the walk was for that. Getting out, he walks on.
    const bool boarded = moved_ && moving != moving_.get() && moving != officer;
    moving_ = moving;
    moved_ = true;
    const engine::Vec3 from = moving->position();
    const engine::Vec3 to = goal ? goal->position() : goal_.point;
    distance_ = groundDistance(from, to);
    if (boarded || *distance_ <= goal_.radius) {
        release();
        path_.clear();
        return Status::Arrived;
    }

    engine::Camera* camera = engine::Camera::main(engine_);
    auto* input = engine_.find<engine::Input>();
    if (!camera || !input) return Status::Walking;
    const engine::Screen& screen = camera->screen();
    const engine::Vec2 down{screen.width * 0.5f, screen.height * 0.25f};
    if (!fingerDown_) {
        // The stick appears where the finger lands; the drag starts once the press is a touch.
        fingerDown_ = true;
        fingerAt_ = down;
        input->pointerDown(finger_, down);
        return Status::Walking;
    }
    // Drag only once the press has come through as a touch of its own. A walk that follows another at
    // once presses while that one's lift is still pending; a move sent along with that press would put
    // the stick down under the dragged finger and give a drag of nothing.
    const engine::Touch* touch = input->findTouch(finger_);
    if (!touch || touch->phase == engine::TouchPhase::Ended) return Status::Walking;
    // The streets' paths are for the officer and the car: the boat, the jet ski and the plane go
    // straight over the water and the roofs.
    auto* cop = officer->getComponent<game::policemain>();
    const bool straight = moving != officer && !(cop && cop->cardrive());
    fingerAt_ = down + screenDirection(*camera, from, straight ? to : nextCorner(from, to)) * kDrag;
    input->pointerMove(finger_, fingerAt_);
    return Status::Walking;
}

void ThumbWalk::plan(const engine::Vec3& from, const engine::Vec3& to) {
    plannedAt_ = engine_.time().time();
    plannedTo_ = to;
    path_.clear();
    if (auto* nav = engine_.find<engine::NavigationWorld>()) path_ = nav->findPath(from, to);
    // The first corner is where he stands.
    if (!path_.empty()) path_.erase(path_.begin());
}

engine::Vec3 ThumbWalk::nextCorner(const engine::Vec3& from, const engine::Vec3& to) {
    if (plannedAt_ < 0.0 || engine_.time().time() - plannedAt_ >= kReplanSeconds - 1e-9 ||
        groundDistance(to, plannedTo_) > kCornerReach)
        plan(from, to);
    while (!path_.empty() && groundDistance(from, path_.front()) < kCornerReach) path_.erase(path_.begin());
    // Without a mesh, past its last corner, or for a goal off the mesh (a pad's centre inside a
    // building's outline): straight at the goal.
    return path_.empty() ? to : path_.front();
}

}  // namespace app
