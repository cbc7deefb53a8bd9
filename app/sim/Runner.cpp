/*
 * Runs the game for a set number of frames while performing a timed script, and writes what
 * happens to the trace. In each frame the driver goes first, then a walk under way is steered,
 * then the script lines now due are performed, and then the engine steps, so their input is in
 * place for that frame. A walk blocks the script until it ends. Script times count from started_,
 * and lastDone_ is the point from which relative waits are measured. Failures during the run are
 * logged rather than thrown, and the error count decides the exit code.
 */
#include "app/sim/Runner.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/sim/AdScript.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/UiSystem.hpp"

namespace sim {

namespace {

// In "/Officer#policemain.rankoff" the hash is at 8 and the dot at 19, which leaves the 10
// characters of "policemain". Searching for the dot from the end keeps dots in the object path
// from being mistaken for it.
engine::Component* findComponent(engine::Engine& engine, const std::string& ref) {
    std::size_t hash = ref.find('#');
    std::size_t dot = ref.rfind('.');
    engine::SceneObject* object = app::findObject(engine, ref.substr(0, hash));
    return object ? object->getComponent(ref.substr(hash + 1, dot - hash - 1)) : nullptr;
}

std::string lineName(int line) { return "script line " + std::to_string(line); }

}  // namespace

// Queries are parsed here, so a mistyped field stops the program before the first frame instead of
// at the end of a long run.
Runner::Runner(app::GameSetup& game, const Options& options, Script script, std::ostream& out)
    : game_(game), options_(options), script_(std::move(script)), trace_(game, out, options.quiet) {
    const engine::TypeRegistry& types = game_.engine().types();
    for (const std::string& path : options_.print) {
        try {
            printed_.push_back(app::Query::parse(path, types));
        } catch (const app::QueryError& e) {
            throw app::QueryError(std::string("--print ") + e.what());
        }
    }
    for (const Action& a : script_.actions) {
        // One slot for each action, left empty unless it is a print, so an action and its query
        // share an index. perform relies on this.
        queries_.emplace_back();
        if (a.kind != Action::Kind::Print) continue;
        try {
            queries_.back() = app::Query::parse(a.target, types);
        } catch (const app::QueryError& e) {
            throw app::QueryError(lineName(a.line) + ": print " + e.what());
        }
    }
}

Runner::~Runner() = default;

void Runner::write(nlohmann::ordered_json line) { trace_.write(std::move(line)); }

// A line of 0 means the field came from --print, so the message names no script line.
void Runner::print(const app::Query& query, int line) {
    app::Query::Value v = query.read(game_.engine());
    if (!v.ok) {
        engine::log::error((line ? lineName(line) + ": " : std::string()) + "print " + query.path() + ": " + v.error);
        return;
    }
    write({{"type", "field"}, {"field", query.path()}, {"value", v.value}});
}

void Runner::printFields() {
    for (const app::Query& q : printed_) print(q, 0);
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
            engine::SceneObject* object = app::findObject(e, a.target);
            auto* ui = e.find<engine::UiSystem>();
            std::optional<engine::Vec2> centre = object && ui ? ui->screenCentreOf(*object) : std::nullopt;
            if (!centre || !input) {
                engine::log::error(lineName(a.line) + ": tap " + a.target + ": no UI object there");
                break;
            }
            constexpr int kTapFinger = 9;  // away from the fingers a script drives itself
            // Down and up are both sent before the engine's next frame, so a tap takes no script
            // time.
            input->pointerDown(kTapFinger, *centre);
            input->pointerUp(kTapFinger, *centre);
            break;
        }
        case Action::Kind::Call: {
            engine::Component* c = findComponent(e, a.target);
            const std::string op = a.target.substr(a.target.rfind('.') + 1);
            const engine::OpInfo* info = c && c->typeInfo() ? c->typeInfo()->op(op) : nullptr;
            if (!info) {
                engine::log::error(lineName(a.line) + ": call " + a.target + ": no such " +
                                   (c ? "operation" : "object or component"));
                break;
            }
            // Written before the call, so that whatever the operation itself puts in the trace
            // comes after it.
            write({{"type", "call"}, {"call", a.target}});
            info->call(*c);
            break;
        }
        case Action::Kind::Print:
            // The action's index is worked out from its address, so perform must be given an
            // element of script_.actions, never a copy.
            print(*queries_[static_cast<std::size_t>(&a - script_.actions.data())], a.line);
            break;
        case Action::Kind::WalkTo:
            startWalk(a);
            break;
        case Action::Kind::Ads:
            write(runAdTool(e, a.target, a.on));
            break;
    }
}

double Runner::runTime() const { return game_.engine().time().time() - started_; }

void Runner::performDue() {
    // A walk holds the script back until it is over; a line timed by "at" that passed meanwhile comes
    // as soon as the walk ends.
    while (!walk_ && next_ < script_.actions.size()) {
        const Action& a = script_.actions[next_];
        // A line that waits 2.5 s after one due at 1.0 is due at 3.5. The small allowance below
        // keeps rounding in the summed frame times from delaying a line by a frame.
        const double due = a.absolute ? a.at : lastDone_ + a.after;
        if (due > runTime() + 1e-9) break;
        if (due + 1e-6 < lastDone_)
            engine::log::warning(lineName(a.line) + ": its \"at\" " + nlohmann::json(a.at).dump() +
                                 " s passed during the walk_to before it; done as the walk ended");
        // Counts from the due time, not from the frame that noticed it, so waits don't gather
        // frame rounding. The max keeps a late "at" from moving the clock back: "at" 5 after a
        // walk that ended at 7 leaves 7. This must come before perform, since a walk that ends at
        // once sets lastDone_ itself.
        lastDone_ = std::max(lastDone_, due);
        ++next_;
        perform(a);
    }
}

// The early returns leave walk_ empty, so after the error the script carries on with its next
// line.
void Runner::startWalk(const Action& a) {
    engine::Engine& e = game_.engine();
    const std::string where = lineName(a.line) + ": walk_to";
    if (!e.findWithTag("police")) {
        engine::log::error(where + ": no active object tagged \"police\" to walk");
        return;
    }
    if (!a.toPoint && !app::findObject(e, a.target)) {
        engine::log::error(where + " " + a.target + ": no such object");
        return;
    }
    app::ThumbWalk::Goal goal{a.toPoint ? std::string() : a.target, a.point, a.radius};
    walk_ = Walk{&a, runTime(), std::make_unique<app::ThumbWalk>(e, goal)};
    // run has already steered for this frame, so without this call the walk would begin one frame
    // late. It may also end the walk right here.
    steerWalk();
}

void Runner::steerWalk() {
    if (!walk_) return;
    // Between two scenes there is nobody to walk; the time-out still ends the walk.
    app::ThumbWalk::Status status = walk_->thumb->step();
    // Arrival is tested first, so reaching the goal on the very frame of the time-out still counts
    // as arrived.
    if (status == app::ThumbWalk::Status::Arrived) endWalk("arrived");
    else if (runTime() - walk_->started >= walk_->action->timeout - 1e-9) endWalk("timeout");
}

// Lets go of the thumb first, then reports. walk_ is cleared last because the lines before it read
// from it, and clearing it is what lets performDue go on.
void Runner::endWalk(const char* result) {
    walk_->thumb->release();
    const Action& a = *walk_->action;
    const double seconds = runTime() - walk_->started;
    nlohmann::ordered_json line{{"type", "walk_to"}, {"result", result}};
    auto tidy = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    if (a.toPoint) line["to"] = {tidy(a.point.x), tidy(a.point.y), tidy(a.point.z)};
    else line["to"] = a.target;
    line["seconds"] = tidy(seconds);
    if (auto distance = walk_->thumb->distance()) line["distance"] = tidy(*distance);
    line["line"] = a.line;
    write(std::move(line));
    // Waits after a walk count from its end, however long it took.
    lastDone_ = runTime();
    walk_.reset();
}

int Runner::run() {
    engine::Engine& e = game_.engine();
    const float fixedDt = 1.0f / static_cast<float>(options_.fps);
    e.time().setTargetFrameRate(options_.fps);
    // A frame count wins over seconds; with neither, 10 s at 60 fps gives 600. Rounding matters:
    // 0.29 * 100 falls just below 29 in binary, and cutting it off would lose a frame.
    const long frames = options_.frames ? *options_.frames
                                        : static_cast<long>(std::llround(options_.seconds.value_or(10.0) * options_.fps));
    started_ = e.time().time();
    for (const std::string& tool : options_.ads) write(runAdTool(e, tool, true));
    double nextPrint = options_.printEvery ? *options_.printEvery : -1.0;
    long f = 0;
    for (; f < frames; ++f) {
        float dt = fixedDt;
        // The driver may replace dt, as a replay does with its recorded lengths. When it refuses,
        // the frame isn't counted and afterFrame isn't called.
        if (driver_ && !driver_->beforeFrame(dt)) break;
        steerWalk();
        performDue();
        e.frame(dt);
        if (driver_) driver_->afterFrame();
        if (options_.printEvery && e.time().time() - started_ + 1e-9 >= nextPrint) {
            printFields();
            // Steps on from the planned time rather than the current one, so an interval of 0.5
            // stays on 0.5, 1.0, 1.5 without drifting. At most one print falls in a frame.
            nextPrint += *options_.printEvery;
        }
    }
    if (walk_) {
        engine::log::warning(lineName(walk_->action->line) + ": walk_to still under way when the run ended");
        walk_.reset();
    }
    for (; next_ < script_.actions.size(); ++next_) {
        const Action& a = script_.actions[next_];
        engine::log::warning(lineName(a.line) + ": it comes after the end of the run; not performed");
    }
    // The driver finishes before the last fields are printed and the save is committed. The end
    // line comes last so that its error count takes in errors logged by these steps.
    if (driver_) driver_->finish();
    printFields();
    game_.prefs().commit();
    write({{"type", "end"}, {"frames", f}, {"errors", trace_.errors()}});
    return trace_.errors() > 0 ? 1 : 0;
}

}  // namespace sim
