// The autoplay bot: plays the game as a player would, only through touches. Each frame it asks its
// strategies, in priority order, what to do next (walk somewhere with the thumb, or tap a button);
// the first that has something wins. It reads the game the way the runner's prints do, and keeps a
// progress record: a line per game minute and, at the end, a chart of money and rank against time.
//
// A feature that the bot must use to play it adds one Strategy (see Strategies.hpp).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/ThumbWalk.hpp"

namespace engine {
class Component;
class Engine;
class SceneObject;
}  // namespace engine

namespace bot {

// What the bot knows of the game this frame, read through the described fields and the save.
class View {
public:
    explicit View(engine::Engine& engine);

    engine::Engine& engine() { return engine_; }
    double time() const;
    engine::SceneObject* officer() const { return officer_; }
    int detainee() const { return detainee_; }
    int capacity() const { return capacity_; }
    int saved(const char* key, int fallback = 0) const;

    // Active components of a registered type in the scene in play, in scene order.
    std::vector<engine::Component*> all(const std::string& type);
    // A described field's value, or null.
    static nlohmann::json field(const engine::Component& c, const char* name);
    // A button a finger can press now: shown, interactable, on screen.
    bool pressable(engine::SceneObject& button) const;
    // Goals the bot gave up on for a while (it could not reach them).
    bool avoided(const std::string& path) const;
    // Reads the frame anew (the officer, his stack); the bot does so before each step.
    void refresh();

private:
    friend class Bot;

    engine::Engine& engine_;
    engine::SceneObject* officer_ = nullptr;
    int detainee_ = 0;
    int capacity_ = 0;
    std::map<std::string, double> avoidUntil_;
    std::map<std::string, std::vector<engine::Component*>> cache_;
};

// One thing to do: walk (the thumb on the joystick) or tap a button.
struct Intent {
    std::string why;  // for the trace: "arrest /Criminals/ParkGang/Criminal2"
    std::optional<app::ThumbWalk::Goal> walk;
    engine::SceneObject* tap = nullptr;
};

class Strategy {
public:
    virtual ~Strategy() = default;
    virtual const char* name() const = 0;
    // What to do now, or nothing (the next strategy is asked).
    virtual std::optional<Intent> next(View& view) = 0;
};

// A point of the progress record, sampled each game minute and at the end.
struct Sample {
    double time = 0.0;  // game seconds since the bot started
    int money = 0;
    int rank = 0;
    std::vector<int> stations;  // level of each station
    int districts = 1;          // districts open
};

class Bot {
public:
    // Strategies in priority order; defaultStrategies() when none are given.
    explicit Bot(engine::Engine& engine, std::vector<std::unique_ptr<Strategy>> strategies = {});
    ~Bot();

    // Before each frame: decides and moves the finger.
    void step();
    // After each frame: samples the progress each game minute; `report` gets each progress line.
    void afterFrame();
    void setReporter(std::function<void(const nlohmann::ordered_json&)> report) { report_ = std::move(report); }

    // Ends the record with a last sample and writes the chart (SVG). Throws std::runtime_error naming
    // the file when it cannot be written.
    void writeChart(const std::filesystem::path& file);

    const std::vector<Sample>& samples() const { return samples_; }
    // Game seconds from the bot's start to each rank it reached.
    const std::map<int, double>& rankTimes() const { return rankTimes_; }
    int rank() const;
    // The walk under way, for the inspector's world view.
    const app::ThumbWalk* walk() const { return walk_.get(); }
    const std::string& doing() const { return doing_; }

private:
    void sample();

    engine::Engine& engine_;
    View view_;
    std::vector<std::unique_ptr<Strategy>> strategies_;
    std::unique_ptr<app::ThumbWalk> walk_;
    std::string walkKey_;      // the goal being walked to
    double walkSince_ = 0.0;   // when the bot started walking to it
    std::map<engine::SceneObject*, double> tappedAt_;
    std::string doing_;
    double started_ = -1.0;
    int nextMinute_ = 1;
    std::vector<Sample> samples_;
    std::map<int, double> rankTimes_;
    int lastRank_ = -1;
    std::function<void(const nlohmann::ordered_json&)> report_;
};

std::vector<std::unique_ptr<Strategy>> defaultStrategies();

// The progress record as an SVG chart: money (left axis) and rank (right axis) against game minutes.
std::string chartSvg(const std::vector<Sample>& samples);

}  // namespace bot
