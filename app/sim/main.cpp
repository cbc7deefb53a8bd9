// precinct-sim: the headless runner. Loads a scene, runs it at a fixed frame rate with a script of
// timed inputs and prints a JSON-lines trace on stdout.
#include <cstdio>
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

// Works in two stages: the first turns arguments, script and recording into data, the second
// builds the game and runs it. The exit status is 2 if either stage throws, otherwise what the
// runner returns, or 0 after the help text.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    sim::Options options;
    sim::Script script;
    std::optional<app::Replay> replay;
    // Declared out here so that it outlives the game, which works in the directory it names.
    std::optional<app::ReplayDataDir> replayData;
    try {
        options = sim::parseOptions(args);
        if (options.help) {
            std::fputs(sim::usage(), stdout);
            return 0;
        }
        if (options.script) script = sim::loadScript(*options.script);
        if (options.replay) {
            // Refused before the recording is even read: nothing may put a session's save over another.
            replayData.emplace(options.dataDir);
            options.dataDir = replayData->path();
            replay = app::Replay::load(*options.replay);
            // The recording's seed and scene replace those from the command line.
            options.seed = replay->header.seed;
            options.scene = replay->header.scene;
            // An explicit length wins; otherwise a recording of 600 frames sets 601.
            if (!options.seconds && !options.frames) options.frames = static_cast<long>(replay->frames.size()) + 1;
        }
    } catch (const app::ReplayError& e) {
        std::fprintf(stderr, "precinct-sim: replay %s\n", e.what());
        return 2;
    } catch (const sim::UsageError& e) {
        std::fprintf(stderr, "precinct-sim: %s\n", e.what());
        return 2;
    } catch (const sim::ScriptError& e) {
        // ScriptError is a std::runtime_error, so this handler must stay above the general one, or
        // the message would lose the word "script".
        std::fprintf(stderr, "precinct-sim: script %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "precinct-sim: %s\n", e.what());
        return 2;
    } catch (...) {
        std::fputs("precinct-sim: stopped by an unknown error\n", stderr);
        return 2;
    }

    try {
        app::SetupOptions setup;
        setup.content = options.contentDir ? engine::Content{*options.contentDir} : engine::Content::locate(PRECINCT_CONTENT_DIR);
        setup.dataDir = options.dataDir ? *options.dataDir : engine::defaultDataDir();
        setup.seed = options.seed;
        setup.moveBadSave = options.moveBadSave;
        // Stdout carries the trace, so error messages go to stderr and a reader of the JSON lines
        // does not meet them.
        setup.trace = &std::cout;
        app::GameSetup game(setup);
        if (replay) app::prepareReplay(game, *replay);
        // Comes after prepareReplay and before loadScene: the script's values are set last, and
        // they are in the save before the scene starts.
        for (const sim::PrefSetting& p : script.prefs) game.prefs().set(p.key, p.value);
        game.prefs().commit();
        game.loadScene(options.scene);
        // The script is moved away here, so its prefs must have been used by now. The runner keeps
        // a reference to options, and its constructor throws QueryError for a bad print path.
        sim::Runner runner(game, options, std::move(script), std::cout);
        // Both drivers live at this level because the runner keeps just a plain pointer to one;
        // inside the branches below they would be gone before run().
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
    } catch (...) {
        // Nothing may end the run by aborting: the caller always gets a message and an exit status.
        std::fputs("precinct-sim: stopped by an unknown error\n", stderr);
    }
    // Reached only after a handler above, and kept apart from 1, which means that the run finished
    // but logged an error.
    return 2;
}
