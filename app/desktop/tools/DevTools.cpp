/*
 * Wraps the game loop with recording, replay, bot, trace and inspector. The options are settled by
 * forReplay before the game exists, then beforeSceneLoad picks either a player or a recorder, and
 * from there beforeFrame and afterFrame bracket each engine frame. While a player exists it alone
 * supplies frame times and inputs; once it runs out, control passes to the live path. Inputs from
 * the inspector and the desktop's widgets go through input(), so a recording gets them too.
 */
#include "app/desktop/tools/DevTools.hpp"


#include "app/bot/Bot.hpp"
#include "app/common/GameSetup.hpp"
#include "app/common/Trace.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/services/LocalAdService.hpp"

namespace desktop {

namespace {

constexpr std::size_t kFrameHistory = 240;  // four seconds at 60 fps

std::filesystem::path dataFolder(app::GameSetup& game) { return game.prefs().path().parent_path(); }

}  // namespace

// Without a replay the options come back unchanged and both optionals stay as they were. Otherwise
// the caller owns the recording and the folder, and must keep them while the game uses them.
DesktopOptions DevTools::forReplay(const DesktopOptions& options, std::optional<app::Replay>& replay,
                                   std::optional<app::ReplayDataDir>& folder) {
    if (!options.replay) return options;
    folder.emplace(options.dataDir);  // before the recording is read: never over another save
    replay = app::Replay::load(*options.replay);
    DesktopOptions o = options;
    o.seed = replay->header.seed;
    o.scene = replay->header.scene;
    o.record = false;
    o.dataDir = folder->path();
    return o;
}

// Null means no trace was asked for. The constructor takes only a plain pointer to the stream, so
// the caller keeps the file open for as long as the tools live.
std::unique_ptr<std::ofstream> DevTools::openTrace(const DesktopOptions& options) {
    if (!options.trace) return nullptr;
    auto file = std::make_unique<std::ofstream>(*options.trace, std::ios::binary);
    if (!*file) throw app::SetupError(options.trace->string() + ": cannot write the trace");
    return file;
}

DevTools::DevTools(const DesktopOptions& options, app::GameSetup& game, const app::Replay* replay, std::ostream* trace)
    : options_(options), game_(game), replay_(replay) {
    // The engine's clock need not be at zero here, so timeToQuit measures from this reading.
    started_ = game_.engine().time().time();
    if (trace) trace_ = std::make_unique<app::Trace>(game_, *trace, false);
    if (options_.bot) {
        bot_ = std::make_unique<bot::Bot>(game_.engine());
        // With a trace every line the bot reports is written to it; without one only the lines
        // holding "minute" reach the log.
        bot_->setReporter([this](const nlohmann::ordered_json& line) {
            if (trace_) trace_->write(line);
            else if (line.contains("minute")) engine::log::info("bot: " + line.dump());
        });
    }
    inspector_.open = options_.inspector;
    inspector_.drawWorld(options_.drawWorld);
    if (!options_.select.empty()) inspector_.select(options_.select);
}

DevTools::~DevTools() {
    if (bot_) {
        // An exception leaving a destructor would end the program, so a chart that cannot be
        // written becomes a warning.
        try {
            bot_->writeChart(dataFolder(game_) / "bot-chart.svg");
        } catch (const std::exception& e) {
            engine::log::warning(e.what());
        }
    }
    recorder_.reset();  // writes the save as the session closes
}

void DevTools::beforeSceneLoad(const std::string& scene, int width, int height) {
    width_ = width;
    height_ = height;
    // Returning here leaves recorder_ null, so a replay is not recorded again, even after it ends
    // and play goes live.
    if (replay_) {
        app::prepareReplay(game_, *replay_);
        player_ = std::make_unique<app::ReplayPlayer>(game_.engine(), *replay_);
        engine::log::info("replaying " + options_.replay->string() + ": " + std::to_string(replay_->frames.size()) + " frames");
        return;
    }
    if (!options_.record) return;
    app::ReplayHeader header;
    header.seed = options_.seed;
    header.scene = scene;
    header.width = width;
    header.height = height;
    header.viewer = engine::toString(game_.services().ads().settings().viewer);
    for (const auto& [key, value] : game_.prefs().all()) header.prefs[key] = value;
    try {
        recorder_ = std::make_unique<app::ReplayRecorder>(game_.engine(), dataFolder(game_) / "replays", header);
    } catch (const app::ReplayError& e) {
        // A session without a recording is still a session.
        engine::log::warning(std::string(e.what()) + "; this session is not recorded");
    }
}

bool DevTools::beforeFrame(float& dt, int width, int height) {
    // Pausing comes before the player is asked, so no recorded frame is used up while the game
    // stands still.
    if (paused_) return false;
    if (player_) {
        // The player sets dt itself and the time scale is skipped, so the frames keep their
        // recorded lengths.
        if (player_->next(dt)) return true;
        std::string differ;
        for (const std::string& d : player_->differences()) differ += (differ.empty() ? "" : ", ") + d;
        if (!differ.empty()) engine::log::error("replay: the save came out otherwise than in the session: " + differ);
        engine::log::info("replay finished; the game is yours (in a temporary data folder)");
        player_.reset();
        replayDone_ = true;
        return false;
    }
    // Scaled before it is recorded: at half speed a 16 ms frame is stored as 8 ms, the step the
    // engine gets.
    dt *= timeScale_;
    if (bot_) bot_->step();
    if (recorder_) {
        // A size change is noted ahead of the frame it applies to. The starting size is already in
        // the header, so an unchanged window adds nothing.
        if (width != width_ || height != height_) recorder_->note({"screen", width, height});
        recorder_->frame(dt);
    }
    width_ = width;
    height_ = height;
    return true;
}

void DevTools::afterFrame() {
    if (bot_) bot_->afterFrame();
}

void DevTools::input(const nlohmann::json& in) {
    // A replay plays its own recorded inputs; a live press meanwhile would send it another way.
    if (player_) return;
    if (recorder_) recorder_->note(in);
    app::applyInput(game_.engine(), in);
}

void DevTools::frameTime(double seconds) {
    frameMs_.push_back(static_cast<float>(seconds * 1000.0));
    while (frameMs_.size() > kFrameHistory) frameMs_.pop_front();
}

void DevTools::draw(const CameraView& view, const ScreenMap& map) {
    InspectorContext context{game_.engine(), [this](const nlohmann::json& in) { input(in); }, frameMs_, paused_, timeScale_};
    if (bot_) {
        if (const app::ThumbWalk* walk = bot_->walk()) context.walkPath = &walk->path();
        context.botDoing = bot_->doing().c_str();
    }
    inspector_.draw(context, view, map);
}

bool DevTools::timeToQuit() const {
    // With --quit-after a replay also closes as it ends, so that nothing played live follows it.
    return options_.quitAfter && (replayDone_ || game_.engine().time().time() - started_ + 1e-9 >= *options_.quitAfter);
}

nlohmann::json DevTools::report() const {
    nlohmann::json r = inspector_.report();
    if (recorder_) r["recording"] = recorder_->file().string();
    return r;
}

}  // namespace desktop
