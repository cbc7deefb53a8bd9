/*
 * Turns the runner's arguments into an Options value in one pass from left to right, then checks
 * the combinations. Single-valued options overwrite, so the last one given wins, while --print and
 * --ads add to their lists. Problems are thrown as UsageError, so a caller gets either a complete
 * Options or none. Nothing is opened or run here.
 */
#include "app/sim/Options.hpp"

#include "app/sim/AdScript.hpp"
#include "engine/core/JsonText.hpp"

namespace sim {


// The defaults in this text are written by hand and must follow the code: scene, seed and fps come
// from the initialisers in Options, the 10 seconds from Runner::run.
const char* usage() {
    return "usage: precinct-sim [options]\n"
           "  --scene INDEX|FILE     build index (0 start, 1 city) or a scene file (default 0)\n"
           "  --data-dir DIR         where the save lives (default $XDG_DATA_HOME/precinct)\n"
           "  --content DIR          the content folder (default: found from the working directory)\n"
           "  --seed N               random seed (default 1)\n"
           "  --fps N                fixed frame rate of the run (default 60)\n"
           "  --seconds S            how long to run (default 10)\n"
           "  --frames N             how many frames to run (instead of --seconds)\n"
           "  --script FILE          JSON lines of timed actions (see below)\n"
           "  --print PATH#Type.field  print a field at the end (repeatable)\n"
           "  --print-every S        print the fields every S seconds as well\n"
           "  --bot                  the autoplay bot plays, only through touches\n"
           "  --bot-chart FILE.svg   where the bot's money and rank chart goes (default: in the data folder)\n"
           "  --until-rank N         end the run as soon as the saved rank reaches N\n"
           "  --replay FILE          play a recorded desktop session (seed, scene, frames, touches) exactly;\n"
           "                         the save starts as the session's did, in a temporary data folder\n"
           "  --ads TOOL[,TOOL...]   ad tools from the start: no_fill, display_failure, close_early,\n"
           "                         reward_after_hidden, slow_start, normal, skip_cooldown, reset_mc, reset_gdrp\n"
           "  --move-bad-save        keep a damaged save under a new name and start afresh\n"
           "  --quiet                leave log lines out of the trace\n"
           "Script lines: {\"touch\":\"down|move|up\",\"finger\":0,\"x\":270,\"y\":480,\"at\":1.0}\n"
           "  {\"tap\":\"/Canvas/Button\"} {\"call\":\"/Officer#policemain.rankoff\"}\n"
           "  {\"print\":\"/Officer#policemain.detainee\"} {\"walk_to\":\"/City/Prison1\",\"radius\":2}\n"
           "  {\"wait\":2.5} {\"pref\":\"money\",\"value\":500} {\"ads\":\"no_fill\"} {\"ads\":\"no_fill\",\"on\":false}\n"
           "Output: JSON lines on stdout; exit 0 on success, 1 when the run logged an error, 2 on bad input.\n";
}

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i onto the next argument and returns it, so the loop's own ++i then moves past it.
        // With "--seed 5" at 0 and 1, i becomes 1 here and 2 for the next option. The argument is
        // taken as it stands, even when it starts with "--". The reference a still names the
        // option afterwards, which the error messages rely on.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        // Help doesn't end the parsing: a bad argument after it still throws.
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--scene") {
            o.scene = value();
            // The default scene is a valid choice too, so the value alone can't tell whether the
            // user gave one; the --replay check below needs to know. The same goes for the seed.
            o.sceneGiven = true;
        }
        else if (a == "--data-dir") o.dataDir = value();
        else if (a == "--content") o.contentDir = value();
        else if (a == "--seed") {
            o.seed = app::parseWhole<std::uint64_t>(a, value());
            o.seedGiven = true;
        }
        else if (a == "--fps") {
            o.fps = app::parseWhole<int>(a, value());
            // Runner::run divides by this to get the frame length, so zero must not get through.
            if (o.fps < 1 || o.fps > 1000) throw UsageError("--fps: must be 1 to 1000");
        } else if (a == "--seconds") o.seconds = app::parseSeconds(a, value(), false);
        else if (a == "--frames") {
            o.frames = app::parseWhole<long>(a, value());
            // Stored before it is checked; the throw discards the whole Options, so a bad count
            // never reaches a caller.
            if (*o.frames < 1) throw UsageError("--frames: must be at least 1");
        } else if (a == "--script") o.script = value();
        else if (a == "--print") o.print.push_back(value());
        else if (a == "--print-every") o.printEvery = app::parseSeconds(a, value(), false);
        else if (a == "--bot") o.bot = true;
        else if (a == "--bot-chart") o.botChart = value();
        else if (a == "--until-rank") {
            o.untilRank = app::parseWhole<int>(a, value());
            if (*o.untilRank < 1) throw UsageError("--until-rank: must be at least 1");
        } else if (a == "--replay") o.replay = value();
        else if (a == "--ads") {
            // Appends, so "--ads no_fill --ads normal" gives the same list as "--ads
            // no_fill,normal". The order matters, as Runner::run applies the tools one after
            // another.
            for (std::string& name : parseAdOption(value())) o.ads.push_back(std::move(name));
        } else if (a == "--move-bad-save") o.moveBadSave = true;
        else if (a == "--quiet") o.quiet = true;
        else throw UsageError("unknown option '" + engine::clipped(a) + "' (see --help)");
    }
    // The combinations are checked after the loop so that the order of the arguments makes no
    // difference: --bot-chart may come before --bot, and --fps after --seconds.
    if (o.seconds && o.frames) throw UsageError("give --seconds or --frames, not both");
    if (o.botChart && !o.bot) throw UsageError("--bot-chart only goes with --bot");
    if (o.replay && (o.bot || o.script || o.seedGiven || o.sceneGiven))
        throw UsageError("--replay plays the session's own seed, scene and touches: no --bot, --script, --seed or --scene");
    // The frame count must fit a frame counter, whatever the frame rate.
    if (o.seconds && *o.seconds * o.fps > 1e12) throw UsageError("--seconds: too long a run (at most 1e12 frames)");
    return o;
}

}  // namespace sim
