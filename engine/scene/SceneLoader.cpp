/*
 * Turns a scene file or JSON text into a Scene whose components have not woken. Both other entry
 * points end in loadDocument(), which checks the top level, makes the scene, lets RootList feed
 * root descriptions to a SceneBuilder, and finishes the builder once at the end. RootList recurses
 * through include entries, so objects from included files belong to the same build. The parsed
 * documents must outlive finish(), because field values are set only then.
 */
#include "engine/scene/SceneLoader.hpp"

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/scene/JsonDocument.hpp"
#include "engine/scene/PrefabLibrary.hpp"
#include "engine/scene/SceneBuilder.hpp"

namespace engine {

namespace {

// Files included by included files, counted from the scene file; each level is a recursion.
constexpr std::size_t kMaxIncludeNesting = 16;

// Adds a list of root descriptions, reading `{"include": "file.json"}` entries in place: the included
// file's roots join the scene where the entry stands, and its references resolve scene-wide, as if
// written in the scene file. This is what lets each area of a large scene live in its own file.
class RootList {
public:
    RootList(SceneBuilder& builder, std::filesystem::path folder, const std::string& source)
        : builder_(builder), folder_(std::move(folder)) {
        std::error_code ec;
        // The scene file starts the chain, so an included file that names it again is caught as a
        // cycle.
        if (!folder_.empty()) open_.push_back(std::filesystem::weakly_canonical(source, ec));
    }

    void add(const nlohmann::json& objects, const Origin& origin) {
        for (const nlohmann::json& desc : objects) {
            if (desc.is_object() && desc.contains("include")) {
                include(desc, origin);
            } else {
                builder_.add(desc, nullptr, origin);
            }
        }
    }

private:
    void include(const nlohmann::json& desc, const Origin& origin) {
        const std::string where = origin.describe();
        // add() has already found the key, which the const operator[] requires. A second key makes
        // the size 2 and is refused rather than ignored.
        if (desc.size() != 1 || !desc["include"].is_string())
            throw SceneError(where + ": an include entry is {\"include\": \"file.json\"} and nothing else");
        const std::string name = desc["include"].get<std::string>();
        const std::string shown = "include '" + clipped(name) + "'";
        const std::filesystem::path relative(name);
        if (folder_.empty()) throw SceneError(where + ": " + shown + ": only scene files can include");
        // Compares whole path parts, so "a/../b.json" is refused while "a..b.json" passes.
        bool climbs = std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; });
        if (relative.empty() || relative.is_absolute() || climbs || relative.extension() != ".json")
            throw SceneError(where + ": " + shown + ": name a .json file inside the scene's folder, without '..'");
        std::error_code ec;
        // Canonical paths make different spellings of one file, such as "a.json" and "./a.json",
        // compare equal in the cycle check.
        const std::filesystem::path file = std::filesystem::weakly_canonical(folder_ / relative, ec);
        if (ec) throw SceneError(where + ": " + shown + ": " + ec.message());
        if (std::find(open_.begin(), open_.end(), file) != open_.end())
            throw SceneError(where + ": " + shown + " includes itself");
        // open_ counts the scene file too: the sixteenth nested include is met at size 16 and goes
        // through, the seventeenth at size 17 and is refused.
        if (open_.size() > kMaxIncludeNesting)
            throw SceneError(where + ": " + shown + ": files are included more than " +
                             std::to_string(kMaxIncludeNesting) + " deep");
        // A deque leaves its elements in place as nested includes append more, so doc stays a
        // valid reference through the recursion.
        const nlohmann::json& doc = documents_.emplace_back(readJsonFile(folder_ / relative));
        const Origin& included = builder_.fileOrigin(name, &origin);
        if (!doc.is_object() || doc.size() != 1 || !doc.contains("objects") || !doc["objects"].is_array())
            throw SceneError(included.describe() + ": an included file holds {\"objects\": [...]} only");
        // The file is on the chain only while its own entries are read, so it may be included
        // twice side by side, adding its objects twice, but not from within itself. A throw skips
        // the pop, but it also ends the load and this list with it.
        open_.push_back(file);
        add(doc["objects"], included);
        open_.pop_back();
    }

    SceneBuilder& builder_;
    std::filesystem::path folder_;
    std::deque<nlohmann::json> documents_;  // field values point into them until the build finishes
    std::vector<std::filesystem::path> open_;  // the files being read, outermost first, to catch cycles
};

}  // namespace

std::unique_ptr<Scene> SceneLoader::loadFile(const std::filesystem::path& file, int buildIndex) {
    return loadDocument(readJsonFile(file), file.string(), buildIndex, file.parent_path());
}

std::unique_ptr<Scene> SceneLoader::loadText(std::string_view text, const std::string& source, int buildIndex) {
    return loadDocument(parseJson(text, source), source, buildIndex);
}

std::unique_ptr<Scene> SceneLoader::loadDocument(const nlohmann::json& doc, const std::string& source, int buildIndex,
                                                 const std::filesystem::path& folder) {
    if (!doc.is_object()) throw SceneError(source + ": a scene file holds one JSON object with \"objects\"");
    static constexpr std::array<std::string_view, 3> kKeys = {"name", "settings", "objects"};
    // A misspelt key such as "setting" is reported here instead of being silently dropped.
    for (const auto& item : doc.items())
        if (std::find(kKeys.begin(), kKeys.end(), item.key()) == kKeys.end())
            throw SceneError(source + ": unknown key '" + item.key() + "'; a scene has name, settings, objects");
    // The default name is the file name without folder and extension: "scenes/city.json" gives
    // "city".
    std::string name = std::filesystem::path(source).stem().string();
    if (auto it = doc.find("name"); it != doc.end()) {
        if (!it->is_string()) throw SceneError(source + ": \"name\" must be a string");
        name = it->get<std::string>();
    }
    // Checked before the scene exists, so this error leaves nothing to tear down. An empty list
    // passes and gives a scene without objects.
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array())
        throw SceneError(source + ": \"objects\" must be a list of objects");

    auto scene = std::make_unique<Scene>(engine_, name, buildIndex);
    // Must come before the builder adds anything: Loading mode expects a scene that is still
    // building.
    scene->beginBuilding();
    if (auto it = doc.find("settings"); it != doc.end()) {
        if (!it->is_object()) throw SceneError(source + ": \"settings\" must be a JSON object");
        scene->setSettings(*it);
    }
    try {
        // The library pointer is null when none is installed, and is handed on as it is.
        SceneBuilder builder(*scene, engine_.find<PrefabLibrary>(), SceneBuilder::Mode::Loading);
        // Has to stay alive until finish() returns, since it owns the included documents.
        RootList roots(builder, folder, source);
        roots.add(*objects, builder.fileOrigin(source));
        builder.finish();
    } catch (...) {
        // Nothing woke, so this runs no callback; the modules still hear that the scene goes.
        scene->destroyAll();
        engine_.sceneUnloading(*scene);
        // Passes on the original exception; unwinding then frees the scene through its unique_ptr.
        throw;
    }
    return scene;
}

}  // namespace engine
