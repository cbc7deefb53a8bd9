#include "app/desktop/DesktopOptions.hpp"


namespace desktop {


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
           "  --move-bad-save         keep a damaged save under a new name and start afresh\n"
           "  --help                  this text\n"
           "Keys: Esc pauses, F11 fullscreen, F3 frame times. The mouse is your finger.\n"
           "Without a display or OpenGL 3.3, run the headless runner precinct-sim instead.\n";
}

DesktopOptions parseDesktopOptions(const std::vector<std::string>& args) {
    DesktopOptions o;
    bool afterGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--data-dir") o.dataDir = value();
        else if (a == "--content") o.contentDir = value();
        else if (a == "--seed") o.seed = app::parseWhole<std::uint64_t>(a, value());
        else if (a == "--scene") {
            o.scene = value();
            if (o.scene.empty()) throw UsageError("--scene needs a build index or a file");
        } else if (a == "--screenshot") {
            std::filesystem::path file = value();
            if (file.extension() != ".png") throw UsageError("--screenshot: '" + file.string() + "' must end in .png");
            o.screenshot = file;
        } else if (a == "--after") {
            o.screenshotAfter = app::parseSeconds(a, value(), true);
            afterGiven = true;
        } else if (a == "--frame-overlay") o.frameOverlay = true;
        else if (a == "--move-bad-save") o.moveBadSave = true;
        else throw UsageError("unknown option '" + a + "' (see --help)");
    }
    if (afterGiven && !o.screenshot) throw UsageError("--after only goes with --screenshot FILE.png");
    return o;
}

}  // namespace desktop
