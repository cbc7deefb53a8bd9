#include "app/sim/Runner.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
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

engine::Component* findComponent(engine::Engine& engine, const MemberRef& ref) {
    engine::SceneObject* object = engine.scene().findByPath(ref.path);
    if (!object) object = engine.scenes().persistent().findByPath(ref.path);
    return object ? object->getComponent(ref.type) : nullptr;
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
            engine::log::error("script line " + std::to_string(a.line) + ": walk_to needs the city scene's officer");
            break;
    }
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
        double now = e.time().time() - started_;
        while (next_ < script_.actions.size() && script_.actions[next_].at <= now + 1e-9) perform(script_.actions[next_++]);
        e.frame(dt);
        if (options_.printEvery && e.time().time() - started_ + 1e-9 >= nextPrint) {
            printFields();
            nextPrint += *options_.printEvery;
        }
    }
    while (next_ < script_.actions.size()) {
        const Action& a = script_.actions[next_++];
        engine::log::warning("script line " + std::to_string(a.line) + ": at " + std::to_string(a.at) +
                             " s is after the end of the run; not performed");
    }
    printFields();
    game_.prefs().commit();
    write({{"type", "end"}, {"frames", frames}, {"errors", errors_}});
    return errors_ > 0 ? 1 : 0;
}

}  // namespace sim
