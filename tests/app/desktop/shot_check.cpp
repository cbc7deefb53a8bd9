// Checks a screenshot of the desktop game: the picture is a real frame (many colours, no colour
// covering nearly all of it) and its drawing counts show that both the world and the UI were drawn.
// With --inspector, the inspector must be open on the officer, listing his fields and run-time state;
// each --text=T needs the text T shown on a canvas.
// Usage: desktop_shot_check SHOT.png SHOT.json [--inspector] [--text=T...]; prints what it found, exit 0
// when all is well.
#include <cstdio>
#include <algorithm>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb_image.h>

int main(int argc, char** argv) {
    bool inspector = false;
    std::vector<std::string> texts;
    bool usage = argc < 3;
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--inspector") inspector = true;
        else if (option.rfind("--text=", 0) == 0) texts.push_back(option.substr(7));
        else usage = true;
    }
    if (usage) {
        std::fprintf(stderr, "usage: desktop_shot_check SHOT.png SHOT.json [--inspector] [--text=T...]\n");
        return 2;
    }
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 3);
    if (!pixels) {
        std::fprintf(stderr, "%s: not a readable PNG (%s)\n", argv[1], stbi_failure_reason());
        return 1;
    }
    // Colours rounded to 4 bits a channel, so that smooth shading counts as a few colours, not thousands.
    std::unordered_map<int, long> counts;
    const long total = static_cast<long>(width) * height;
    for (long i = 0; i < total; ++i) {
        const unsigned char* p = pixels + i * 3;
        ++counts[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
    }
    stbi_image_free(pixels);
    long commonest = 0;
    for (const auto& [colour, n] : counts) commonest = std::max(commonest, n);

    std::ifstream in(argv[2]);
    nlohmann::json stats = nlohmann::json::parse(in, nullptr, false);
    if (stats.is_discarded()) {
        std::fprintf(stderr, "%s: missing or not JSON\n", argv[2]);
        return 1;
    }
    auto count = [&](const char* key) { return stats.value(key, 0); };
    std::printf("%dx%d, %zu colours, commonest covers %.0f%%; meshes %d, UI items %d (texts %d), renderer %s\n", width,
                height, counts.size(), 100.0 * static_cast<double>(commonest) / static_cast<double>(total),
                count("meshes"), count("uiItems"), count("uiTexts"), stats.value("glRenderer", "?").c_str());

    int failures = 0;
    auto require = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "FAIL: %s\n", what);
            ++failures;
        }
    };
    require(counts.size() >= 24, "the picture has fewer than 24 colours: blank or nearly so");
    require(commonest < total * 9 / 10, "one colour covers 90% of the picture");
    require(count("meshes") > 0, "no mesh was drawn");
    require(count("uiItems") > 0, "no UI item was drawn");
    require(count("uiTexts") > 0, "no UI text was drawn");
    require(stats.value("cjkFont", false), "the CJK font was not loaded: Chinese texts would not read");
    if (inspector) {
        const nlohmann::json tools = stats.value("tools", nlohmann::json::object());
        const nlohmann::json officer = tools.value("components", nlohmann::json::object()).value("policemain", nlohmann::json::object());
        auto lists = [&](const char* part, const char* name) {
            const nlohmann::json names = officer.value(part, nlohmann::json::array());
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        std::printf("inspector: %s\n", tools.dump().substr(0, 200).c_str());
        require(tools.value("open", false), "the inspector is not open");
        require(tools.value("selected", "") == "/Officer", "the inspector does not show the officer");
        require(lists("fields", "capacity") && lists("fields", "detainpoint"), "the officer's designer fields are not listed");
        require(lists("state", "money") && lists("state", "detainee"), "the officer's run-time state is not listed");
    }
    const nlohmann::json shown = stats.value("texts", nlohmann::json::array());
    for (const std::string& text : texts)
        if (std::find(shown.begin(), shown.end(), text) == shown.end()) {
            std::fprintf(stderr, "FAIL: the text \"%s\" is not shown\n", text.c_str());
            ++failures;
        }
    return failures ? 1 : 0;
}
