// The headless runner driven the way precinct-sim drives it: the game set up on a fresh data folder,
// a scene loaded, a script played, and the trace read back as JSON lines.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/common/GameSetup.hpp"
#include "app/sim/Runner.hpp"
#include "app/sim/Script.hpp"

namespace sim::testing {

// A script file kept beside the runner's tests.
inline std::string readScript(const char* name) {
    std::ifstream in(std::string(PRECINCT_SIM_TESTS_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RunFixture : public ::testing::Test {
protected:
    RunFixture() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              (std::string("precinct-sim-") + info->test_suite_name() + "-" + info->name() + "-" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~RunFixture() override {
        game.reset();
        std::filesystem::remove_all(dir);
    }

    // The game, made on first use so that a test can register its own types before the scene loads.
    app::GameSetup& setup() {
        if (!game) {
            app::SetupOptions options;
            options.content = engine::Content::locate(PRECINCT_CONTENT_DIR);
            options.dataDir = dir / "data";
            std::filesystem::create_directories(options.dataDir);
            options.trace = &trace;
            game = std::make_unique<app::GameSetup>(options);
        }
        return *game;
    }

    // A scene file of the test's own, written next to the data folder.
    std::string sceneFile(const std::string& json) {
        std::filesystem::path file = dir / "scene.json";
        std::ofstream(file) << json;
        return file.string();
    }

    struct Result {
        int status = 0;
        std::vector<nlohmann::json> lines;

        std::vector<nlohmann::json> ofType(const std::string& type) const {
            std::vector<nlohmann::json> out;
            for (const auto& l : lines)
                if (l["type"] == type) out.push_back(l);
            return out;
        }
        // Every value the run printed for `ref`, in order.
        std::vector<nlohmann::json> printed(const std::string& ref) const {
            std::vector<nlohmann::json> out;
            for (const auto& l : ofType("field"))
                if (l["field"] == ref) out.push_back(l["value"]);
            return out;
        }
        // The value of the last "field" line printing `ref`; null when there is none.
        nlohmann::json lastField(const std::string& ref) const {
            nlohmann::json value;
            for (const auto& l : ofType("field"))
                if (l["field"] == ref) value = l["value"];
            return value;
        }
        // The value of the first "field" line printing `ref`; null when there is none.
        nlohmann::json firstField(const std::string& ref) const {
            for (const auto& l : ofType("field"))
                if (l["field"] == ref) return l["value"];
            return nullptr;
        }
        // The last value saved under `key`; null when it was never saved.
        nlohmann::json lastPref(const std::string& key) const {
            nlohmann::json value;
            for (const auto& l : ofType("pref"))
                if (l["key"] == key) value = l["value"];
            return value;
        }
        std::string text() const {
            std::string out;
            for (const auto& l : lines) out += l.dump() + "\n";
            return out;
        }
    };

    // Loads `scene` (a build index or a file), plays the script for `seconds` at 60 frames per second.
    Result run(const std::string& scene, const std::string& script, double seconds) {
        app::GameSetup& g = setup();
        Script parsed = parseScript(script, "test.jsonl");
        for (const PrefSetting& p : parsed.prefs) g.prefs().set(p.key, p.value);
        g.prefs().commit();
        g.loadScene(scene);
        options.seconds = seconds;
        Runner runner(g, options, std::move(parsed), trace);
        if (withRunner) withRunner(runner);
        Result result;
        result.status = runner.run();
        std::istringstream in(trace.str());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) result.lines.push_back(nlohmann::json::parse(line));
        return result;
    }

    std::filesystem::path dir;
    Options options;
    std::function<void(Runner&)> withRunner;  // a driver to add, say
    std::ostringstream trace;  // one stream for the services' lines and the runner's, as on stdout
    std::unique_ptr<app::GameSetup> game;
};

}  // namespace sim::testing
