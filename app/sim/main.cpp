// precinct-sim: the headless runner. Loads a scene, runs it at a fixed frame rate with a script of
// timed inputs and prints a JSON-lines trace on stdout.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/common/GameSetup.hpp"
#include "app/common/Replay.hpp"
#include "app/sim/BotDriver.hpp"
#include "app/sim/ReplayDriver.hpp"
#include "app/sim/Runner.hpp"
#include "engine/prefs/DataDir.hpp"

namespace {

// A data folder of its own for a replay, removed when the run ends.
class ScratchFolder {
public:
    std::filesystem::path make() {
        std::string pattern = (std::filesystem::temp_directory_path() / "precinct-replay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw sim::UsageError("--replay: cannot make a temporary data folder");
        path_ = pattern;
        return path_;
    }
    ~ScratchFolder() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }

private:
    std::filesystem::path path_;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    sim::Options options;
    sim::Script script;
    std::optional<app::Replay> replay;
    ScratchFolder scratch;
    try {
        options = sim::parseOptions(args);
        if (options.help) {
            std::fputs(sim::usage(), stdout);
            return 0;
        }
        if (options.script) script = sim::loadScript(*options.script);
        if (options.replay) {
            replay = app::Replay::load(*options.replay);
            options.seed = replay->header.seed;
            options.scene = replay->header.scene;
            if (!options.seconds && !options.frames) options.frames = static_cast<long>(replay->frames.size()) + 1;
            if (options.dataDir && std::filesystem::exists(*options.dataDir / app::GameSetup::kSaveFile))
                throw sim::UsageError("--replay starts from the session's own save: " + options.dataDir->string() +
                                      " already holds one; give an empty folder, or none for a temporary one");
            if (!options.dataDir) options.dataDir = scratch.make();
        }
    } catch (const app::ReplayError& e) {
        std::fprintf(stderr, "precinct-sim: replay %s\n", e.what());
        return 2;
    } catch (const sim::UsageError& e) {
        std::fprintf(stderr, "precinct-sim: %s\n", e.what());
        return 2;
    } catch (const sim::ScriptError& e) {
        std::fprintf(stderr, "precinct-sim: script %s\n", e.what());
        return 2;
    }

    try {
        app::SetupOptions setup;
        setup.content = options.contentDir ? engine::Content{*options.contentDir} : engine::Content::locate(PRECINCT_CONTENT_DIR);
        setup.dataDir = options.dataDir ? *options.dataDir : engine::defaultDataDir();
        setup.seed = options.seed;
        setup.moveBadSave = options.moveBadSave;
        setup.trace = &std::cout;
        app::GameSetup game(setup);
        if (replay) app::prepareReplay(game, *replay);
        for (const sim::PrefSetting& p : script.prefs) game.prefs().set(p.key, p.value);
        game.prefs().commit();
        game.loadScene(options.scene);
        sim::Runner runner(game, options, std::move(script), std::cout);
        std::optional<sim::BotDriver> bot;
        std::optional<sim::ReplayDriver> player;
        if (options.bot) {
            bot.emplace(game, runner, options.botChart.value_or(setup.dataDir / "bot-chart.svg"), options.untilRank);
            runner.setDriver(&*bot);
        } else if (replay) {
            player.emplace(game, runner, *replay);
            runner.setDriver(&*player);
        }
        return runner.run();
    } catch (const app::SetupError& e) {
        std::fprintf(stderr, "precinct-sim: %s\n", e.what());
    } catch (const app::QueryError& e) {
        std::fprintf(stderr, "precinct-sim: %s\n", e.what());
    } catch (const engine::SceneError& e) {
        std::fprintf(stderr, "precinct-sim: scene %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "precinct-sim: %s\n", e.what());
    }
    return 2;
}
