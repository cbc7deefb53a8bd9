/*
 * Feeds one text at a time to the loader for its kind of content and tells whether it was taken or
 * refused. The constructor prepares a scratch folder and one game whose engine serves every run.
 * run() then picks the loader by kind, writing the text to a scratch file first where the loader
 * reads from disk. A known content error becomes false, and other exceptions pass on to the
 * caller.
 */
#include "tests/fuzz/ContentFuzzer.hpp"

#include <fstream>

#include "app/common/GameSetup.hpp"
#include "app/sim/Script.hpp"
#include "engine/animation/AnimatorController.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/MaterialTable.hpp"
#include "engine/scene/PrefabLibrary.hpp"
#include "engine/scene/SceneIndex.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/services/ServiceConfig.hpp"

namespace fuzz {

namespace fs = std::filesystem;

const char* nameOf(Kind kind) {
    switch (kind) {
        case Kind::Scene: return "scene";
        case Kind::Prefab: return "prefab";
        case Kind::Animator: return "animator";
        case Kind::Index: return "index";
        case Kind::Services: return "services";
        case Kind::Materials: return "materials";
        case Kind::Script: return "script";
    }
    // Reached for a value outside the enum. The names above are also the prefixes kindOfFile()
    // looks for, so renaming one changes which corpus files are recognised.
    return "?";
}

// kind is written only when the result is true. Fixed file names are tested before folders, so
// scenes/index.json is an index and not a scene.
bool kindOfFile(const fs::path& file, Kind& kind) {
    const std::string name = file.filename().string();
    const std::string folder = file.parent_path().filename().string();
    if (file.extension() == ".jsonl") kind = Kind::Script;
    else if (file.extension() != ".json") return false;
    else if (name == "index.json") kind = Kind::Index;
    else if (name == "services.json") kind = Kind::Services;
    else if (name == "materials.json") kind = Kind::Materials;
    else if (folder == "scenes" || file.parent_path().parent_path().filename() == "scenes") kind = Kind::Scene;
    else if (folder == "prefabs") kind = Kind::Prefab;
    else if (folder == "animators") kind = Kind::Animator;
    else {
        // A seed of the fuzz corpus says its kind before a dash: "scene-deep.json".
        const std::string prefix = name.substr(0, name.find('-'));
        // Without a dash the prefix is the whole file name, extension included, so "scene.json"
        // outside the known folders matches nothing.
        for (Kind k : kKinds)
            if (prefix == nameOf(k)) {
                kind = k;
                return true;
            }
        return false;
    }
    return true;
}

ContentFuzzer::ContentFuzzer(const fs::path& scratch) : scratch_(scratch) {
    // The scene folder is copied, so that a mutated scene finds the files it includes and a mutated
    // index the scenes it names.
    const engine::Content content = engine::Content::locate(PRECINCT_CONTENT_DIR);
    fs::create_directories(scratch_ / "content");
    // Existing files are not overwritten but make the copy throw, so the scratch folder must not
    // hold these scenes yet.
    fs::copy(content.scenes(), scratch_ / "content" / "scenes", fs::copy_options::recursive);
    app::SetupOptions options;
    options.content = content;
    options.dataDir = scratch_ / "data";
    game_ = std::make_unique<app::GameSetup>(options);
    // Warnings about accepted but odd values would flood the output; what is refused comes back as errors.
    logSink_ = engine::log::addSink([](const engine::LogRecord&) {});
}

ContentFuzzer::~ContentFuzzer() {
    // The sink is registered with the global log, so it would stay there after this object is
    // gone.
    engine::log::removeSink(logSink_);
    game_.reset();
}

namespace {

void writeFile(const fs::path& file, std::string_view text) {
    // Binary mode keeps the bytes as they are, and truncating drops the tail of a longer earlier
    // text. The stream closes on return, before a loader opens the file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Loads a scene file and tears the scene down unwoken, as the loader does with a scene that fails.
void loadScene(engine::Engine& engine, const fs::path& file, std::string_view text) {
    writeFile(file, text);
    std::unique_ptr<engine::Scene> scene = engine::SceneLoader(engine).loadFile(file);
    // If loadFile() throws, there is no scene to tear down here and the error goes straight to
    // run(). Otherwise the scene object stays alive until the engine has been told, and is freed
    // on return.
    scene->destroyAll();
    engine.sceneUnloading(*scene);
}

}  // namespace

bool ContentFuzzer::run(Kind kind, std::string_view text) {
    engine::Engine& engine = game_->engine();
    try {
        switch (kind) {
            case Kind::Scene: loadScene(engine, scratch_ / "content" / "scenes" / "fuzz.json", text); break;
            case Kind::Prefab: {
                engine::PrefabLibrary& prefabs = engine.get<engine::PrefabLibrary>();
                prefabs.define("fuzzed", text);
                // A fixed scene places the prefab twice, the second time under another name, so
                // the text is instantiated as well as defined.
                loadScene(engine, scratch_ / "content" / "scenes" / "fuzz.json",
                          R"({"objects": [{"prefab": "fuzzed"}, {"prefab": "fuzzed", "name": "Again"}]})");
                break;
            }
            case Kind::Animator:
                engine::AnimatorController::parse(text, "fuzzed", "fuzz.json", &engine.types());
                break;
            case Kind::Index: {
                writeFile(scratch_ / "content" / "scenes" / "index.json", text);
                engine::SceneIndex index = engine::SceneIndex::load(engine::Content{scratch_ / "content"});
                // The lookups are made for the errors they may throw, so the results are dropped.
                for (const auto& [number, file] : index.entries()) static_cast<void>(index.fileFor(number));
                break;
            }
            case Kind::Services: engine::ServiceConfig::parse(text, "services.json"); break;
            case Kind::Materials:
                writeFile(scratch_ / "materials.json", text);
                engine::MaterialTable::load(scratch_ / "materials.json");
                break;
            case Kind::Script: sim::parseScript(std::string(text), "fuzz.jsonl"); break;
        }
    } catch (const engine::SceneError&) {
        // Being refused with one of these five error types is a normal outcome for mutated text.
        // Something else, such as std::bad_alloc or std::out_of_range, is not caught here.
        return false;
    } catch (const engine::ControllerError&) {
        return false;
    } catch (const engine::ServiceConfigError&) {
        return false;
    } catch (const engine::MaterialError&) {
        return false;
    } catch (const sim::ScriptError&) {
        return false;
    }
    return true;
}

}  // namespace fuzz
