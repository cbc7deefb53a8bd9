#include "app/sim/Runner.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/UiSystem.hpp"

namespace sim {

namespace {

// "path#Type.member" split into its three parts; the script parser checked the shape.
struct MemberRef {
    std::string path, type, member;
};

MemberRef splitMember(const std::string& ref) {
    std::size_t hash = ref.find('#');
    std::size_t dot = ref.rfind('.');
    return {ref.substr(0, hash), ref.substr(hash + 1, dot - hash - 1), ref.substr(dot + 1)};
}

engine::SceneObject* findObject(engine::Engine& engine, const std::string& path) {
    engine::SceneObject* object = engine.scene().findByPath(path);
    return object ? object : engine.scenes().persistent().findByPath(path);
}

engine::Component* findComponent(engine::Engine& engine, const MemberRef& ref) {
    engine::SceneObject* object = findObject(engine, ref.path);
    return object ? object->getComponent(ref.type) : nullptr;
}

// walk_to's finger: the joystick reads whichever finger went down first, so any id serves; this one
// stays clear of the fingers a script drives itself and of the tap finger.
constexpr int kWalkFinger = 8;
// How far the finger is dragged from where it went down: past the joystick's run threshold and within
// its reach on a phone-sized canvas, as a player runs with a thumb.
constexpr float kWalkDrag = 80.0f;  // screen pixels

float groundDistance(const engine::Vec3& a, const engine::Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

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

}  // namespace

Runner::Runner(app::GameSetup& game, const Options& options, Script script, std::ostream& out)
    : game_(game), options_(options), script_(std::move(script)), out_(out) {
    logSink_ = engine::log::addSink([this](const engine::LogRecord& record) {
        if (record.level == engine::LogLevel::Error) ++errors_;
        if (options_.quiet && record.level < engine::LogLevel::Warning) return;
        write({{"type", "log"}, {"level", engine::toString(record.level)}, {"text", record.text}});
    });
    game_.prefs().setWriteObserver([this](const std::string& key, std::int32_t value) {
        write({{"type", "pref"}, {"key", key}, {"value", value}});
    });
}

Runner::~Runner() {
    game_.prefs().setWriteObserver(nullptr);
    engine::log::removeSink(logSink_);
}

// Every line starts with its type and the game time, then the line's own fields in order.
void Runner::write(nlohmann::ordered_json line) {
    nlohmann::ordered_json out;
    out["type"] = line["type"];
    out["time"] = std::round(game_.engine().time().time() * 1000.0) / 1000.0;
    for (auto& [key, value] : line.items())
        if (key != "type") out[key] = value;
    out_ << out.dump() << '\n';
}

void Runner::printField(const std::string& ref) {
    MemberRef m = splitMember(ref);
    engine::Component* c = findComponent(game_.engine(), m);
    const engine::FieldInfo* field = c && c->typeInfo() ? c->typeInfo()->field(m.member) : nullptr;
    if (!field) {
        engine::log::error("print " + ref + ": no such " + (c ? "field" : "object or component"));
        return;
    }
    write({{"type", "field"}, {"field", ref}, {"value", field->get(*c)}});
}

void Runner::printFields() {
    for (const std::string& ref : options_.print) printField(ref);
}

void Runner::perform(const Action& a) {
    engine::Engine& e = game_.engine();
    auto* input = e.find<engine::Input>();
    switch (a.kind) {
        case Action::Kind::TouchDown:
            if (input) input->pointerDown(a.finger, a.screen);
            break;
        case Action::Kind::TouchMove:
            if (input) input->pointerMove(a.finger, a.screen);
            break;
        case Action::Kind::TouchUp:
            if (input) input->pointerUp(a.finger, a.screen);
            break;
        case Action::Kind::Tap: {
            engine::SceneObject* object = e.scene().findByPath(a.target);
            auto* ui = e.find<engine::UiSystem>();
            std::optional<engine::Vec2> centre = object && ui ? ui->screenCentreOf(*object) : std::nullopt;
            if (!centre || !input) {
                engine::log::error("script line " + std::to_string(a.line) + ": tap " + a.target + ": no UI object there");
                break;
            }
            constexpr int kTapFinger = 9;  // away from the fingers a script drives itself
            input->pointerDown(kTapFinger, *centre);
            input->pointerUp(kTapFinger, *centre);
            break;
        }
        case Action::Kind::Call: {
            MemberRef m = splitMember(a.target);
            engine::Component* c = findComponent(e, m);
            const engine::OpInfo* op = c && c->typeInfo() ? c->typeInfo()->op(m.member) : nullptr;
            if (!op) {
                engine::log::error("script line " + std::to_string(a.line) + ": call " + a.target + ": no such " +
                                   (c ? "operation" : "object or component"));
                break;
            }
            write({{"type", "call"}, {"call", a.target}});
            op->call(*c);
            break;
        }
        case Action::Kind::Print:
            printField(a.target);
            break;
        case Action::Kind::WalkTo:
            startWalk(a);
            break;
    }
}

double Runner::runTime() const { return game_.engine().time().time() - started_; }

void Runner::startWalk(const Action& a) {
    engine::Engine& e = game_.engine();
    const std::string where = "script line " + std::to_string(a.line) + ": walk_to";
    if (!e.findWithTag("police")) {
        engine::log::error(where + ": no active object tagged \"police\" to walk");
        return;
    }
    if (!a.toPoint && !findObject(e, a.target)) {
        engine::log::error(where + " " + a.target + ": no such object");
        return;
    }
    walk_ = Walk{a, runTime(), false, {}};
    steerWalk();
}

void Runner::steerWalk() {
    if (!walk_) return;
    engine::Engine& e = game_.engine();
    // Looked up every frame: the officer and the goal may change places, or be rebuilt by a reload.
    engine::SceneObject* officer = e.findWithTag("police");
    engine::SceneObject* goal = walk_->action.toPoint ? nullptr : findObject(e, walk_->action.target);
    if (!officer || (!walk_->action.toPoint && !goal)) {
        // Between two scenes there is nobody to walk; the time-out still ends the walk.
        if (runTime() - walk_->started >= walk_->action.timeout) endWalk("timeout", std::nullopt);
        return;
    }
    const engine::Vec3 to = goal ? goal->position() : walk_->action.point;
    const float distance = groundDistance(officer->position(), to);
    if (distance <= walk_->action.radius) {
        endWalk("arrived", distance);
        return;
    }
    if (runTime() - walk_->started >= walk_->action.timeout) {
        endWalk("timeout", distance);
        return;
    }

    engine::Camera* camera = engine::Camera::main(e);
    auto* input = e.find<engine::Input>();
    if (!camera || !input) return;
    const engine::Screen& screen = camera->screen();
    const engine::Vec2 down{screen.width * 0.5f, screen.height * 0.25f};
    if (!walk_->fingerDown) {
        // The stick appears where the finger lands; the drag starts once the press is a touch.
        walk_->fingerDown = true;
        walk_->finger = down;
        input->pointerDown(kWalkFinger, down);
        return;
    }
    // Drag only once the press has come through as a touch of its own. A walk that follows another at
    // once presses while that one's lift is still pending; a move sent along with that press would put
    // the stick down under the dragged finger and give a drag of nothing.
    const engine::Touch* touch = input->findTouch(kWalkFinger);
    if (!touch || touch->phase == engine::TouchPhase::Ended) return;
    walk_->finger = down + screenDirection(*camera, officer->position(), to) * kWalkDrag;
    input->pointerMove(kWalkFinger, walk_->finger);
}

void Runner::endWalk(const char* result, std::optional<float> distance) {
    if (walk_->fingerDown)
        if (auto* input = game_.engine().find<engine::Input>()) input->pointerUp(kWalkFinger, walk_->finger);
    const Action& a = walk_->action;
    const double seconds = runTime() - walk_->started;
    nlohmann::ordered_json line{{"type", "walk_to"}, {"result", result}};
    auto tidy = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
    if (a.toPoint) line["to"] = {tidy(a.point.x), tidy(a.point.y), tidy(a.point.z)};
    else line["to"] = a.target;
    line["seconds"] = std::round(seconds * 1000.0) / 1000.0;
    if (distance) line["distance"] = tidy(*distance);
    line["line"] = a.line;
    write(std::move(line));
    heldBack_ += seconds;
    walk_.reset();
}

int Runner::run() {
    engine::Engine& e = game_.engine();
    const float dt = 1.0f / static_cast<float>(options_.fps);
    e.time().setTargetFrameRate(options_.fps);
    const long frames = options_.frames ? *options_.frames
                                        : static_cast<long>(std::llround(options_.seconds.value_or(10.0) * options_.fps));
    started_ = e.time().time();
    double nextPrint = options_.printEvery ? *options_.printEvery : -1.0;
    for (long f = 0; f < frames; ++f) {
        steerWalk();
        // A walk holds the script back until it is over; what comes after it comes that much later.
        while (!walk_ && next_ < script_.actions.size() &&
               script_.actions[next_].at + heldBack_ <= runTime() + 1e-9)
            perform(script_.actions[next_++]);
        e.frame(dt);
        if (options_.printEvery && e.time().time() - started_ + 1e-9 >= nextPrint) {
            printFields();
            nextPrint += *options_.printEvery;
        }
    }
    if (walk_) {
        engine::log::warning("script line " + std::to_string(walk_->action.line) +
                             ": walk_to still under way when the run ended");
        if (walk_->fingerDown)
            if (auto* input = e.find<engine::Input>()) input->pointerUp(kWalkFinger, walk_->finger);
        walk_.reset();
    }
    while (next_ < script_.actions.size()) {
        const Action& a = script_.actions[next_++];
        engine::log::warning("script line " + std::to_string(a.line) + ": at " + std::to_string(a.at + heldBack_) +
                             " s is after the end of the run; not performed");
    }
    printFields();
    game_.prefs().commit();
    write({{"type", "end"}, {"frames", frames}, {"errors", errors_}});
    return errors_ > 0 ? 1 : 0;
}

}  // namespace sim
