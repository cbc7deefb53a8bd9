/*
 * Holds the help text and turns the argument list into DesktopOptions in one pass from left to
 * right. An option that needs a value consumes the argument after it, and a repeated option
 * overwrites its earlier value. Unknown names and missing values throw UsageError on the spot,
 * while clashes between options are tested after the loop, so the order in which they were typed
 * does not matter.
 */
#include "app/desktop/DesktopOptions.hpp"


namespace desktop {


// The defaults quoted here, such as seed 1 and 3 seconds, are written out by hand; a change to
// DesktopOptions has to be repeated in this text.
const char* desktopUsage() {
    return "usage: precinct [options]\n"
           "  --data-dir DIR          where the save lives (default $XDG_DATA_HOME/precinct)\n"
           "  --content DIR           the content folder (default: found from the working directory)\n"
           "  --seed N                random seed (default 1)\n"
           "  --scene INDEX|FILE      build index (0 start, 1 city) or a scene file\n"
           "                          (default: the start scene, else the city, else the demo scene)\n"
           "  --screenshot FILE.png   render, save the picture after --after seconds and exit\n"
           "  --after SECONDS         game seconds before the screenshot (default 3)\n"
           "  --frame-overlay         show frame times from the start (F3 toggles it)\n"
           "  --uncapped              no vsync and no 60 fps limit (for measuring)\n"
           "  --move-bad-save         keep a damaged save under a new name and start afresh\n"
           "Developer tools:\n"
           "  --inspector             open the inspector at the start (F1 toggles it)\n"
           "  --select PATH           the object the inspector shows first (default: the officer)\n"
           "  --draw-world            draw trigger volumes, agents and paths from the start\n"
           "  --bot                   the autoplay bot plays, only through touches\n"
           "  --replay FILE           play a recorded session exactly (in a temporary data folder), then play on\n"
           "  --no-record             do not record this session (by default the data folder's replays/\n"
           "                          keeps the last 5, for precinct-sim --replay FILE)\n"
           "  --trace FILE            write the run's trace, as precinct-sim prints it, to FILE\n"
           "  --quit-after SECONDS    close after that many game seconds (or as a --replay ends)\n"
           "  --help                  this text\n"
           "Keys: Esc pauses, F11 fullscreen, F3 frame times, F1 the inspector, F6 ad tools. The mouse is your finger.\n"
           "Without a display or OpenGL 3.3, run the headless runner precinct-sim instead.\n";
}

DesktopOptions parseDesktopOptions(const std::vector<std::string>& args) {
    DesktopOptions o;
    bool afterGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own increment then steps past it: for "--seed 7"
        // at index 0 it returns args[1], and the loop goes on at 2. The next argument is taken as
        // it stands, even if it begins with dashes.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        // Only sets a flag; parsing goes on, so an unknown option after --help still throws.
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--data-dir") o.dataDir = value();
        else if (a == "--content") o.contentDir = value();
        else if (a == "--seed") o.seed = app::parseWhole<std::uint64_t>(a, value());
        else if (a == "--scene") {
            o.scene = value();
            // Refused because an empty scene already means that none was given, and startScene()
            // would then pick the default.
            if (o.scene.empty()) throw UsageError("--scene needs a build index or a file");
        } else if (a == "--screenshot") {
            std::filesystem::path file = value();
            // The comparison is exact, so shot.PNG is refused as well.
            if (file.extension() != ".png") throw UsageError("--screenshot: '" + file.string() + "' must end in .png");
            o.screenshot = file;
        } else if (a == "--after") {
            o.screenshotAfter = app::parseSeconds(a, value(), true);
            // screenshotAfter has a default of 3, so its value alone cannot show whether the
            // option was given.
            afterGiven = true;
        } else if (a == "--frame-overlay") o.frameOverlay = true;
        else if (a == "--uncapped") o.uncapped = true;
        else if (a == "--move-bad-save") o.moveBadSave = true;
        else if (a == "--inspector") o.inspector = true;
        else if (a == "--select") o.select = value();
        else if (a == "--draw-world") o.drawWorld = true;
        else if (a == "--bot") o.bot = true;
        else if (a == "--replay") o.replay = value();
        else if (a == "--no-record") o.record = false;
        else if (a == "--trace") o.trace = value();
        else if (a == "--quit-after") o.quitAfter = app::parseSeconds(a, value(), false);
        else throw UsageError("unknown option '" + a + "' (see --help)");
    }
    if (afterGiven && !o.screenshot) throw UsageError("--after only goes with --screenshot FILE.png");
    if (o.replay && (o.bot || !o.scene.empty())) throw UsageError("--replay plays the session's own scene and touches: no --bot or --scene");
    return o;
}

}  // namespace desktop
