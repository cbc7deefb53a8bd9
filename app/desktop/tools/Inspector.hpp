// The inspector (F1): a Dear ImGui panel over the game for whoever works on it. The scene tree with
// active flags; the selected object's place and components, their described fields editable through
// the scene loader's own setters and their run-time state; pending delayed calls and routines; the
// save record to read, edit and reset; time scale and pause; teleporting the officer; a frame-time
// graph; trigger volumes, agents and paths drawn in the world. Closed unless asked for.
//
// Every change it makes goes through `apply` as a recorded input (app/common/Replay.hpp), so a
// session recording replays the edits too.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/desktop/tools/WorldOverlay.hpp"

namespace engine {
class Component;
class Engine;
class SceneObject;
}  // namespace engine

namespace desktop {

class CameraView;
struct ScreenMap;

struct InspectorContext {
    engine::Engine& engine;
    std::function<void(const nlohmann::json&)> apply;  // notes the input for the recording, then applies it
    const std::deque<float>& frameMs;                  // recent frame times, oldest first
    bool& paused;
    float& timeScale;
    const std::vector<engine::Vec3>* walkPath = nullptr;  // the bot's thumb, when it plays
    const char* botDoing = nullptr;
};

class Inspector {
public:
    bool open = false;

    // The object shown first; by default the one tagged "police".
    void select(std::string path) { selected_ = std::move(path); }
    void drawWorld(bool on) { world_ = {on, on, on}; }
    void draw(InspectorContext& context, const CameraView& view, const ScreenMap& map);
    // What the last frame showed: open, the selected object and each component's field names.
    const nlohmann::json& report() const { return report_; }

private:
    void drawPlay(InspectorContext& c);
    void drawTree(InspectorContext& c);
    void drawNode(engine::SceneObject& object);
    void drawSelected(InspectorContext& c);
    void drawComponent(InspectorContext& c, engine::Component& component, nlohmann::json& shown);
    void drawQueue(InspectorContext& c);
    void drawSave(InspectorContext& c);
    void drawAds(InspectorContext& c);

    std::string selected_;
    WorldOverlayOptions world_;
    float teleport_[3] = {0, 0, 0};
    bool onlySelectedQueue_ = false;
    nlohmann::json report_ = nlohmann::json::object();
};

}  // namespace desktop
