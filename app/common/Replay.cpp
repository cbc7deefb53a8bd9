/*
 * Writes a session as JSON lines and plays it back through the same input format. The recorder
 * collects touches and other inputs in a pending list, and each frame call writes them out with
 * that frame's length. Loading checks and parses the file into a header and frames; the player
 * then applies a frame's inputs and hands back its length, so the caller must run the engine once
 * after each successful call. The starting save, screen and viewer have to be put in place before
 * the first frame. The closing save, when the file has one, is what the result is compared with.
 */
#include "app/common/Replay.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "app/common/CommandLine.hpp"
#include "app/common/GameSetup.hpp"
#include "app/common/Query.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/scene/ReferenceResolver.hpp"
#include "engine/services/LocalAdService.hpp"

namespace app {

namespace {

using nlohmann::json;

// Names new recordings and also decides which files in the folder count as old ones to prune;
// files with another ending are left alone.
constexpr const char* kExtension = ".replay.jsonl";

// Without a Prefs service this gives an empty object rather than null, which keeps the written
// "prefs" readable by prefsFrom, since that refuses anything but an object.
json prefsJson(engine::Engine& engine) {
    json out = json::object();
    if (auto* prefs = engine.find<engine::Prefs>())
        for (const auto& [key, value] : prefs->all()) out[key] = value;
    return out;
}

// Strict on purpose of type and range: 340 is taken, a value held as a float is refused, and
// 3000000000 is refused because it does not fit in 32 bits. The errors carry only the key; load
// adds the file and line.
std::map<std::string, std::int32_t> prefsFrom(const json& j) {
    std::map<std::string, std::int32_t> out;
    if (!j.is_object()) throw ReplayError("\"prefs\" must be an object of whole numbers");
    for (const auto& [key, value] : j.items()) {
        if (!value.is_number_integer()) throw ReplayError("saved key \"" + engine::clipped(key) + "\" is not a whole number");
        std::optional<std::int32_t> n = engine::int32Of(value);
        if (!n) throw ReplayError("saved key \"" + engine::clipped(key) + "\" does not fit in 32 bits");
        out[key] = *n;
    }
    return out;
}

// These words are the ones applyInput compares against, so a change here must be made there too,
// and would leave existing recordings unplayable.
const char* touchName(engine::Input::EventKind kind) {
    switch (kind) {
        case engine::Input::EventKind::Down: return "down";
        case engine::Input::EventKind::Move: return "move";
        case engine::Input::EventKind::Up: return "up";
    }
    return "?";
}

// Splits at the first '#' and the last '.', so dots in the object path do no harm. For
// "/A#Body.mass" the '#' is at 2 and the '.' at 7: the object is "/A", the type is the 4
// characters from 3, "Body", and the field is "mass". A dot that comes only before the '#' is
// refused.
bool applyField(engine::Engine& engine, const std::string& ref, const json& value) {
    std::size_t hash = ref.find('#');
    std::size_t dot = ref.rfind('.');
    if (hash == std::string::npos || dot == std::string::npos || dot < hash) return false;
    engine::SceneObject* object = findObject(engine, ref.substr(0, hash));
    engine::Component* c = object ? object->getComponent(ref.substr(hash + 1, dot - hash - 1)) : nullptr;
    const engine::FieldInfo* field = c && c->typeInfo() ? c->typeInfo()->field(ref.substr(dot + 1)) : nullptr;
    // Fields marked as state are refused as well as unknown ones; only the others can be set from
    // a recording.
    if (!field || field->state) return false;
    // The scene loader's own setter and reference rules: "./Child", "/Root/Object".
    engine::ReferenceResolver resolver(object->scene());
    // References in the value are resolved relative to the object being edited, so the context
    // must be set before the setter runs.
    resolver.setContext(object, nullptr);
    try {
        field->set(*c, value, resolver);
    } catch (const engine::FieldError& e) {
        engine::log::error("set " + ref + ": " + e.what());
        return false;
    }
    return true;
}

}  // namespace

// Each branch tests the kind, the element count and mostly the service it needs, so a known kind
// with the wrong shape or a missing service drops through to the failure at the bottom. "screen"
// differs: it succeeds even when the engine has no Screen.
bool applyInput(engine::Engine& engine, const json& in) {
    auto fail = [&] {
        engine::log::error("replay input " + in.dump() + " could not be applied");
        return false;
    };
    if (!in.is_array() || in.empty() || !in[0].is_string()) return fail();
    const std::string kind = in[0];
    auto* input = engine.find<engine::Input>();
    if ((kind == "down" || kind == "move" || kind == "up") && in.size() == 4 && input) {
        const int finger = in[1];
        const engine::Vec2 at{in[2].get<float>(), in[3].get<float>()};
        if (kind == "down") input->pointerDown(finger, at);
        else if (kind == "move") input->pointerMove(finger, at);
        else input->pointerUp(finger, at);
        return true;
    }
    if (kind == "screen" && in.size() == 3) {
        if (auto* screen = engine.find<engine::Screen>()) {
            screen->width = in[1];
            screen->height = in[2];
        }
        return true;
    }
    auto* ads = engine.find<engine::LocalAdService>();
    // Any second element other than "close" counts as a click. The ad service's own answer is
    // returned directly, so a false from here is not logged by this function.
    if (kind == "ad" && in.size() == 2 && ads) return in[1] == "close" ? ads->closeShowingAd() : ads->clickShowingAd();
    if (kind == "banner" && in.size() == 2 && ads) return ads->clickBanner(in[1].get<std::string>());
    if (kind == "set" && in.size() == 3 && in[1].is_string()) return applyField(engine, in[1], in[2]) || fail();
    if (kind == "teleport" && in.size() == 2 && in[1].is_array() && in[1].size() == 3) {
        engine::SceneObject* officer = engine.findWithTag("police");
        if (!officer) return fail();
        officer->setPosition({in[1][0].get<float>(), in[1][1].get<float>(), in[1][2].get<float>()});
        return true;
    }
    auto* prefs = engine.find<engine::Prefs>();
    if (kind == "pref" && in.size() == 3 && prefs) {
        prefs->set(in[1].get<std::string>(), in[2].get<std::int32_t>());
        return true;
    }
    if (kind == "prefs_reset" && prefs) {
        for (const auto& [key, value] : prefs->all()) prefs->remove(key);
        return true;
    }
    if (kind == "reload") {
        engine.scenes().reload();
        return true;
    }
    return fail();
}

// ---- Recording -------------------------------------------------------------------------------------

ReplayRecorder::ReplayRecorder(engine::Engine& engine, const std::filesystem::path& folder, const ReplayHeader& header)
    : engine_(engine) {
    // Filesystem failures are collected in this code instead of thrown; an unusable folder shows
    // up when the file is opened below.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Named by the wall clock so that a player's report points at the right session; the name is all
    // the wall clock decides.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string base = std::string("session-") + stamp;
    file_ = folder / (base + kExtension);
    // Two sessions begun in the same second would share a name, so the second gets "-2", the next
    // "-3", and nothing is overwritten.
    for (int n = 2; std::filesystem::exists(file_, error); ++n) file_ = folder / (base + "-" + std::to_string(n) + kExtension);

    // Oldest first by name, which starts with the time; keep room for this one.
    std::vector<std::filesystem::path> old;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().filename().string().ends_with(kExtension)) old.push_back(entry.path());
    std::sort(old.begin(), old.end());
    // Leaves kKeep - 1 files, as the new one is not created yet. With 5 kept and 7 found, i runs
    // over 0, 1 and 2, leaving 4 plus this session; with 4 found nothing is removed.
    for (std::size_t i = 0; i + kKeep <= old.size(); ++i) std::filesystem::remove(old[i], error);

    out_.open(file_, std::ios::binary);
    if (!out_) throw ReplayError(file_.string() + ": cannot write the session recording");
    json prefs = json::object();
    for (const auto& [key, value] : header.prefs) prefs[key] = value;
    line({{"replay", 1}, {"seed", header.seed}, {"scene", header.scene}, {"screen", {header.width, header.height}},
          {"viewer", header.viewer}, {"prefs", prefs}});
    // Hooked up last: the callback captures this object, and a constructor that throws never runs
    // the destructor that unhooks it.
    if (auto* input = engine_.find<engine::Input>())
        input->setObserver([this](engine::Input::EventKind kind, int finger, engine::Vec2 at) {
            // Four plain values in braces become a JSON array; nlohmann builds an object only when
            // every element is a pair starting with a string.
            note({touchName(kind), finger, at.x, at.y});
        });
}

// Unhooks the touch callback first, so that no touch reaches a recorder being destroyed. The
// engine is used here and in end(), so it must outlive the recorder.
ReplayRecorder::~ReplayRecorder() {
    if (auto* input = engine_.find<engine::Input>()) input->setObserver(nullptr);
    end();
}

void ReplayRecorder::line(const json& j) {
    if (full_) return;
    const std::string text = j.dump() + "\n";
    bytes_ += text.size();
    out_ << text;
    // Tested after writing, so the line that crosses 16777216 bytes is kept whole and the marker
    // follows it. From then on every line is dropped, including the closing one, so a truncated
    // recording has no final save to compare.
    if (bytes_ > kMaxBytes) {
        full_ = true;
        out_ << json{{"truncated", frames_}}.dump() << "\n";
        out_.flush();
        engine::log::warning("session recording " + file_.string() + " is full; the rest of this session is not recorded");
    }
}

void ReplayRecorder::note(json input) { pending_.push_back(std::move(input)); }

// Call it before the engine runs the frame: whatever was noted since the previous call is stored
// with this one, in order. Frames without input omit "in".
void ReplayRecorder::frame(float dt) {
    json f{{"f", dt}};
    if (!pending_.empty()) f["in"] = std::move(pending_);
    // The list was possibly moved from, so it is made a fresh empty array before the next note.
    pending_ = json::array();
    line(f);
    ++frames_;
}

void ReplayRecorder::end() {
    // Lets an explicit call and the destructor both happen while writing only one closing line.
    if (ended_) return;
    ended_ = true;
    line({{"end", {{"frames", frames_}, {"prefs", prefsJson(engine_)}}}});
    out_.flush();
}

// ---- Playing -----------------------------------------------------------------------------------------

Replay Replay::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ReplayError(file.string() + ": cannot read the recording");
    Replay r;
    std::string text;
    int number = 0;
    try {
        while (std::getline(in, text)) {
            // Blank lines are skipped but still counted, so the number in an error matches the
            // line in the file.
            ++number;
            if (text.empty()) continue;
            json j = engine::parseJsonText(text, "line");
            if (!j.is_object()) throw ReplayError("each line must be a JSON object");
            if (number == 1) {
                if (j.value("replay", 0) != 1) throw ReplayError("not a session recording (no \"replay\": 1 header)");
                r.header.seed = j.at("seed").get<std::uint64_t>();
                r.header.scene = j.at("scene").get<std::string>();
                r.header.width = j.at("screen").at(0).get<int>();
                r.header.height = j.at("screen").at(1).get<int>();
                r.header.viewer = j.at("viewer").get<std::string>();
                r.header.prefs = prefsFrom(j.at("prefs"));
            } else if (j.contains("f")) {
                Frame f;
                // An unusable number becomes -1 and fails the range test below. That test is
                // written as a negated "in range" so that NaN fails too; 0 passes and 10 does not.
                f.dt = engine::floatOf(j["f"]).value_or(-1.0f);
                if (!(f.dt >= 0.0f && f.dt < 10.0f)) throw ReplayError("frame length out of range");
                if (j.contains("in")) f.inputs = j["in"];
                if (!f.inputs.is_array()) throw ReplayError("\"in\" must be a list");
                r.frames.push_back(std::move(f));
            } else if (j.contains("end")) {
                r.endPrefs = prefsFrom(j["end"].at("prefs"));
            } else if (j.contains("truncated")) {
                r.truncated = true;
            } else {
                throw ReplayError("unknown line");
            }
        }
    } catch (const ReplayError& e) {
        // Errors raised inside the loop, including those from prefsFrom, know only the problem;
        // here they gain the file and line.
        throw ReplayError(file.string() + ":" + std::to_string(number) + ": " + e.what());
    } catch (const engine::JsonTextError& e) {
        throw ReplayError(file.string() + ":" + std::to_string(number) + ": " + e.problem() + " at column " +
                          std::to_string(e.column()));
    } catch (const json::exception& e) {
        throw ReplayError(file.string() + ":" + std::to_string(number) + ": " + engine::clipped(e.what(), 200));
    }
    if (number == 0) throw ReplayError(file.string() + ": the recording is empty");
    return r;
}

ReplayDataDir::ReplayDataDir(const std::optional<std::filesystem::path>& given) {
    if (given) {
        if (std::filesystem::exists(*given / GameSetup::kSaveFile))
            throw UsageError("--replay starts from the session's own save: " + given->string() +
                             " already holds one; give an empty folder, or none for a temporary one");
        path_ = *given;
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "precinct-replay-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so the path can be taken only after it
    // succeeds.
    if (!mkdtemp(pattern.data())) throw UsageError("--replay: cannot make a temporary data folder");
    path_ = pattern;
    temporary_ = true;
}

ReplayDataDir::~ReplayDataDir() {
    std::error_code error;
    // Only a folder made here is deleted, never one the caller gave. The error code keeps a failed
    // removal from throwing out of the destructor.
    if (temporary_) std::filesystem::remove_all(path_, error);
}

// Run this before the first frame is played. Keys are set one by one over what the game holds, and
// nothing is cleared first, hence the need for a fresh save.
void prepareReplay(GameSetup& game, const Replay& replay) {
    for (const auto& [key, value] : replay.header.prefs) game.prefs().set(key, value);
    game.prefs().commit();
    if (auto* screen = game.engine().find<engine::Screen>()) {
        screen->width = replay.header.width;
        screen->height = replay.header.height;
    }
    auto policy = engine::viewerPolicyFromString(replay.header.viewer);
    if (!policy) throw ReplayError("the recording names an unknown viewer \"" + replay.header.viewer + "\"");
    game.services().ads().setViewerPolicy(*policy);
}

// Inputs go in before the length is returned, matching how the recorder stored them. One that
// cannot be applied does not stop the replay, as the result of applyInput is not checked.
bool ReplayPlayer::next(float& dt) {
    if (next_ >= replay_.frames.size()) return false;
    const Replay::Frame& f = replay_.frames[next_++];
    for (const json& input : f.inputs) applyInput(engine_, input);
    dt = f.dt;
    return true;
}

std::vector<std::string> ReplayPlayer::differences() const {
    std::vector<std::string> out;
    // An empty result therefore means either no difference or no closing save to compare with.
    if (!replay_.endPrefs) return out;
    std::map<std::string, std::int32_t> now;
    if (auto* prefs = engine_.find<engine::Prefs>())
        for (const auto& [key, value] : prefs->all()) now[key] = value;
    auto describe = [](const std::map<std::string, std::int32_t>& m, const std::string& key) {
        auto it = m.find(key);
        return it == m.end() ? std::string("unset") : std::to_string(it->second);
    };
    // The union of both key sets, so a key found on one side only is reported too, for example
    // "money unset (session 340)". The map also puts the report in key order.
    std::map<std::string, bool> keys;
    for (const auto& [k, v] : now) keys[k] = true;
    for (const auto& [k, v] : *replay_.endPrefs) keys[k] = true;
    for (const auto& [key, unused] : keys)
        if (describe(now, key) != describe(*replay_.endPrefs, key))
            out.push_back(key + " " + describe(now, key) + " (session " + describe(*replay_.endPrefs, key) + ")");
    return out;
}

}  // namespace app
