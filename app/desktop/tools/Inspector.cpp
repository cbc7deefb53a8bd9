/*
 * Builds a developer's panel afresh each frame: draw starts a new report, paints the world overlay
 * and then, if the panel is open, passes the context on to the methods that draw its sections. The
 * tree and the details share selected_, a path and not a pointer, so the object is looked up again
 * each frame and may vanish or be rebuilt in between. Field, save and teleport edits leave as
 * small JSON arrays through apply, while pause and time scale are written directly to the caller's
 * variables. The sections add to report_ as they are drawn.
 */
#include "app/desktop/tools/Inspector.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include <imgui.h>

#include "app/common/Query.hpp"
#include "app/desktop/draw/CameraView.hpp"
#include "app/desktop/ui/ScreenMap.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/navigation/NavigationWorld.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/services/LocalAdService.hpp"

namespace desktop {

namespace {

using nlohmann::json;

constexpr float kWidth = 330.0f;
constexpr std::size_t kQueueRows = 40;  // a long queue is cut here; the count says how long it is

const ImVec4 kDim{0.6f, 0.6f, 0.6f, 1.0f};

// Names a field by path, type and field: an object at Yard/Gate with a component Door and its
// field speed gives Yard/Gate#Door.speed.
std::string refOf(const engine::Component& c, const std::string& field) {
    return c.object().path() + "#" + std::string(c.typeName()) + "." + field;
}

// One described field as an editor of its kind; returns the new value when the user changed it.
std::optional<json> editField(const engine::FieldInfo& f, const json& value) {
    // The label is also the widget's ImGui ID, kept apart from the same name in other components
    // by the IDs that drawComponent pushes.
    const char* label = f.name.c_str();
    switch (f.kind) {
        case engine::FieldKind::Int: {
            // A value of another JSON type falls back to 0 instead of throwing in get.
            int v = value.is_number() ? value.get<int>() : 0;
            // With EnterReturnsTrue a half-typed number is not reported: typing 120 gives one
            // edit, not 1, 12 and 120.
            if (ImGui::InputInt(label, &v, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue)) return json(v);
            return std::nullopt;
        }
        case engine::FieldKind::Float: {
            float v = value.is_number() ? value.get<float>() : 0.0f;
            // A drag reports each frame in which the value moves, so one long drag makes many
            // edits.
            if (ImGui::DragFloat(label, &v, 0.01f)) return json(v);
            return std::nullopt;
        }
        case engine::FieldKind::Bool: {
            bool v = value.is_boolean() && value.get<bool>();
            if (ImGui::Checkbox(label, &v)) return json(v);
            return std::nullopt;
        }
        case engine::FieldKind::Vec3: {
            float v[3] = {0, 0, 0};
            // Missing elements keep the defaults and extra ones are dropped: [1, 2] is shown as 1,
            // 2, 0.
            for (int i = 0; i < 3 && value.is_array() && i < static_cast<int>(value.size()); ++i) v[i] = value[i];
            if (ImGui::DragFloat3(label, v, 0.05f)) return json{v[0], v[1], v[2]};
            return std::nullopt;
        }
        case engine::FieldKind::Color: {
            float v[4] = {1, 1, 1, 1};
            // Starting from opaque white lets a three-part colour work: [1, 0, 0] becomes red with
            // alpha 1.
            for (int i = 0; i < 4 && value.is_array() && i < static_cast<int>(value.size()); ++i) v[i] = value[i];
            if (ImGui::ColorEdit4(label, v, ImGuiColorEditFlags_NoInputs)) return json{v[0], v[1], v[2], v[3]};
            return std::nullopt;
        }
        default: break;
    }
    // Strings, references, lists, bindings: the scene file's own notation, taken on Enter.
    std::string text = f.kind == engine::FieldKind::String && value.is_string() ? value.get<std::string>() : value.dump();
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
    if (!ImGui::InputText(label, buffer, sizeof buffer, ImGuiInputTextFlags_EnterReturnsTrue)) return std::nullopt;
    if (f.kind == engine::FieldKind::String) return json(std::string(buffer));
    // With exceptions off, text that is not JSON comes back as a discarded value: [1, 2] becomes
    // an array, while Yard/Gate fails to parse and is kept as a string.
    json parsed = json::parse(buffer, nullptr, false);
    if (parsed.is_discarded()) parsed = json(std::string(buffer));  // a bare path
    return parsed;
}

void readOnly(const char* name, const json& value) {
    std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    // 77 bytes plus three dots keep a long value at 80: one of 200 is cut to 80, one of exactly 80
    // stays whole.
    if (text.size() > 80) text = text.substr(0, 77) + "...";
    ImGui::TextColored(kDim, "%s", name);
    ImGui::SameLine(130);
    ImGui::TextWrapped("%s", text.c_str());
}

}  // namespace

void Inspector::draw(InspectorContext& c, const CameraView& view, const ScreenMap& map) {
    // A fresh object each frame drops the keys of sections that are not drawn this time, such as
    // "selected" when that header is folded.
    report_ = {{"open", open}};
    // Runs before the test of open, so the outlines stay in the world while the panel is closed.
    // The background draw list puts them beneath the ImGui windows. A box ticked further down
    // takes effect in the next frame.
    WorldOverlayStats drawn = drawWorldOverlay(c.engine, world_, view, map, c.walkPath, *ImGui::GetBackgroundDrawList());
    report_["world"] = {{"triggers", drawn.triggers}, {"agents", drawn.agents}};
    if (!open) return;
    // An empty selection is filled from the tag; if no such object exists yet, the search is
    // repeated in the next frame.
    if (selected_.empty())
        if (engine::SceneObject* officer = c.engine.findWithTag("police")) selected_ = officer->path();

    const ImGuiIO& io = ImGui::GetIO();
    // FirstUseEver makes this just a starting place at the right edge, so a panel that the user
    // has moved or resized is not pulled back.
    ImGui::SetNextWindowPos({io.DisplaySize.x - kWidth, 0}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({kWidth, io.DisplaySize.y}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.88f);
    // Begin returns false for a collapsed window, but ImGui still needs the matching End. Passing
    // open gives the window a close button that clears it.
    if (!ImGui::Begin("Inspector (F1)", &open)) {
        ImGui::End();
        return;
    }
    // A negative width leaves 120 units at the right of each widget for its label.
    ImGui::PushItemWidth(-120);
    drawPlay(c);
    if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen)) drawTree(c);
    if (ImGui::CollapsingHeader("Selected", ImGuiTreeNodeFlags_DefaultOpen)) drawSelected(c);
    if (ImGui::CollapsingHeader("Delayed calls and routines")) drawQueue(c);
    if (ImGui::CollapsingHeader("Save record")) drawSave(c);
    if (ImGui::CollapsingHeader("Ads")) drawAds(c);
    if (ImGui::CollapsingHeader("Draw in the world")) {
        ImGui::Checkbox("trigger volumes", &world_.triggers);
        ImGui::Checkbox("navigation agents and their paths", &world_.agents);
        ImGui::Checkbox("the thumb's path (bot, walk_to)", &world_.walk);
    }
    ImGui::PopItemWidth();
    ImGui::End();
}

void Inspector::drawPlay(InspectorContext& c) {
    ImGui::Checkbox("pause", &c.paused);
    ImGui::SameLine();
    ImGui::SliderFloat("time scale", &c.timeScale, 0.0f, 4.0f, "%.2fx");
    if (!c.frameMs.empty()) {
        // PlotLines wants one contiguous array, which a deque does not give, so the times are
        // copied. The test for empty guards max_element and back, which need at least one element.
        std::vector<float> ms(c.frameMs.begin(), c.frameMs.end());
        const float worst = *std::max_element(ms.begin(), ms.end());
        char caption[64];
        std::snprintf(caption, sizeof caption, "last %.1f ms, worst %.1f", ms.back(), worst);
        // The top of the graph is at least 33.4 ms, so small jitter is not blown up: a worst of 16
        // keeps 33.4, a worst of 80 raises it to 80 and the spike still fits.
        ImGui::PlotLines("frame ms", ms.data(), static_cast<int>(ms.size()), 0, caption, 0.0f, std::max(33.4f, worst),
                         {0, 60});
    }
    if (auto* nav = c.engine.find<engine::NavigationWorld>())
        ImGui::TextColored(kDim, "navigation: %d tiles, last build %.0f ms", nav->stats().tiles,
                           nav->stats().lastBuildSeconds * 1000.0);
    ImGui::TextColored(kDim, "game time %.2f s, frame %lld", c.engine.time().time(),
                       static_cast<long long>(c.engine.time().frameCount()));
    if (c.botDoing) ImGui::TextColored(kDim, "bot: %s", c.botDoing);
}

void Inspector::drawTree(InspectorContext& c) {
    ImGui::BeginChild("tree", {0, 170}, true);
    for (engine::Scene* scene : {&c.engine.scenes().persistent(), &c.engine.scene()}) {
        if (scene->roots().empty()) continue;
        ImGui::TextColored(kDim, "%s", scene->name().empty() ? "(kept across loads)" : scene->name().c_str());
        for (engine::SceneObject* root : scene->roots()) drawNode(*root);
    }
    ImGui::EndChild();
}

// Draws one object and recurses into its children only while its node is open, so folded branches
// are not walked.
void Inspector::drawNode(engine::SceneObject& o) {
    if (o.destroyed()) return;
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // A leaf loses its arrow but still counts as open, so it runs through the empty child loop to
    // TreePop.
    if (o.childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    const std::string path = o.path();
    if (path == selected_) flags |= ImGuiTreeNodeFlags_Selected;
    // The active flags: self, and greyed when a parent switches it off.
    const char* mark = o.activeSelf() ? "[x]" : "[ ]";
    if (!o.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, kDim);
    // The object's address is the ID, so siblings with the same name open and close separately.
    bool opened = ImGui::TreeNodeEx(&o, flags, "%s %s", mark, o.name().c_str());
    if (!o.activeInHierarchy()) ImGui::PopStyleColor();
    // IsItemClicked asks about the last item drawn, so it has to come before the children.
    if (ImGui::IsItemClicked()) selected_ = path;
    if (!opened) return;
    for (engine::SceneObject* child : o.children()) drawNode(*child);
    ImGui::TreePop();
}

// Finds the object by its path and fills its part of the report. When the lookup fails the path
// stays selected, so the details return once an object answers to it again.
void Inspector::drawSelected(InspectorContext& c) {
    engine::SceneObject* o = app::findObject(c.engine, selected_);
    report_["selected"] = selected_;
    if (!o) {
        ImGui::TextColored(kDim, "%s: not in the scene now", selected_.c_str());
        return;
    }
    ImGui::TextWrapped("%s", selected_.c_str());
    ImGui::TextColored(kDim, "tag %s, active %s, in hierarchy %s", o->tag().c_str(), o->activeSelf() ? "yes" : "no",
                       o->activeInHierarchy() ? "yes" : "no");
    const engine::Vec3 p = o->position(), r = o->eulerAngles();
    ImGui::TextColored(kDim, "position %.2f %.2f %.2f  rotation %.0f %.0f %.0f", p.x, p.y, p.z, r.x, r.y, r.z);

    // Teleporting the officer: next to the selected object, or to a typed point.
    if (engine::SceneObject* officer = c.engine.findWithTag("police")) {
        // The officer keeps their own height and lands beside the object: with the object at (4,
        // 0, 10) and the officer at height 0.9, the target is (5.5, 0.9, 8.5).
        if (o != officer && ImGui::Button("teleport the officer here"))
            c.apply(json{"teleport", {p.x + 1.5f, officer->position().y, p.z - 1.5f}});
        // Typing here just fills teleport_; the request goes out when the button is pressed.
        ImGui::InputFloat3("##to", teleport_, "%.1f");
        ImGui::SameLine();
        if (ImGui::Button("teleport to")) c.apply(json{"teleport", {teleport_[0], teleport_[1], teleport_[2]}});
    }
    json components = json::object();
    for (const auto& component : o->components()) drawComponent(c, *component, components);
    report_["components"] = components;
}

// Sorts the described fields into editable ones and run-time state, reports their names, then
// draws the values if the node is open. A component without type info has both lists empty and
// shows just its built-in members.
void Inspector::drawComponent(InspectorContext& c, engine::Component& component, json& shown) {
    const std::string type(component.typeName());
    json fields = json::array(), state = json::array();
    const engine::TypeInfo* info = component.typeInfo();
    if (info)
        for (const engine::FieldInfo& f : info->fields()) (f.state ? state : fields).push_back(f.name);
    // The node below uses the same ID text for each component, so the address must be pushed to
    // tell them apart. Both ways out of the method pop it.
    ImGui::PushID(&component);
    // Components with run-time state (the game's own, as a rule) open first; the engine's stay folded.
    const ImGuiTreeNodeFlags open = state.empty() ? 0 : ImGuiTreeNodeFlags_DefaultOpen;
    const bool expanded = ImGui::TreeNodeEx("component", open | ImGuiTreeNodeFlags_Framed, "%s%s", type.c_str(),
                                            component.enabled() ? "" : "  (disabled)");
    // Written before the fold test, so a folded component is reported too. The type name is the
    // key: of two components of one type, the later one is what remains.
    shown[type] = {{"fields", fields}, {"state", state}};
    if (!expanded) {
        ImGui::PopID();
        return;
    }
    if (info) {
        for (const engine::FieldInfo& f : info->fields()) {
            if (f.state) continue;
            ImGui::PushID(f.name.c_str());
            // The scene loader's setter, through a recorded input.
            if (std::optional<json> changed = editField(f, f.get(component)))
                c.apply(json{"set", refOf(component, f.name), *changed});
            ImGui::PopID();
        }
        if (!state.empty()) ImGui::Separator();
        for (const engine::FieldInfo& f : info->fields())
            if (f.state) readOnly(f.name.c_str(), f.get(component));
    }
    // These do not depend on type info; a member that cannot be read is left out.
    for (const std::string& member : app::Query::builtInMembers(component)) {
        json value;
        if (app::Query::readMember(component, member, value)) readOnly(member.c_str(), value);
    }
    ImGui::TreePop();
    ImGui::PopID();
}

// Lists delayed calls and then routines, with the time left measured from the game clock. The
// counts give the whole lists, even when the filter hides rows.
void Inspector::drawQueue(InspectorContext& c) {
    ImGui::Checkbox("only the selected object", &onlySelectedQueue_);
    const double now = c.engine.time().time();
    auto mine = [&](const engine::Component* owner) { return !onlySelectedQueue_ || owner->object().path() == selected_; };
    auto calls = c.engine.scheduler().pendingCallList();
    ImGui::TextColored(kDim, "%zu delayed calls", calls.size());
    std::size_t rows = 0;
    for (const auto& call : calls) {
        // The owner test comes first, so hidden entries do not use up rows: if 5 of 100 calls
        // belong to the selected object, those 5 are shown wherever they stand in the list.
        if (!mine(call.target) || ++rows > kQueueRows) continue;
        // op is printed by length and pointer, so it needs no terminating null.
        ImGui::Text("in %5.2f s  %s#%s.%.*s", call.due - now, call.target->object().path().c_str(),
                    std::string(call.target->typeName()).c_str(), static_cast<int>(call.op.size()), call.op.data());
    }
    auto routines = c.engine.scheduler().routineList();
    ImGui::TextColored(kDim, "%zu routines", routines.size());
    // Starts over so that routines get forty rows of their own.
    rows = 0;
    for (const auto& routine : routines) {
        if (!mine(routine.owner) || ++rows > kQueueRows) continue;
        const std::string who = routine.owner->object().path() + "#" + std::string(routine.owner->typeName());
        // wakesAt may be unset: then there is no time to count down to, and the routine is listed
        // as running.
        if (routine.wakesAt) ImGui::Text("wakes in %5.2f s  %s", *routine.wakesAt - now, who.c_str());
        else ImGui::Text("running          %s", who.c_str());
    }
}

void Inspector::drawSave(InspectorContext& c) {
    auto* prefs = c.engine.find<engine::Prefs>();
    if (!prefs) return;
    ImGui::TextColored(kDim, "%s", prefs->path().string().c_str());
    for (const auto& [key, value] : prefs->all()) {
        // The widget edits a copy; the new number goes out as a pref input.
        int v = value;
        if (ImGui::InputInt(key.c_str(), &v, 1, 100, ImGuiInputTextFlags_EnterReturnsTrue)) c.apply(json{"pref", key, v});
    }
    // A fresh start: every key forgotten, then the scene rebuilt from the defaults.
    if (ImGui::Button("reset the save and reload")) {
        // Two separate inputs whose order matters: reloading first would start the scene from the
        // old values.
        c.apply(json{"prefs_reset"});
        c.apply(json{"reload"});
    }
    ImGui::SameLine();
    if (ImGui::Button("reload the scene")) c.apply(json{"reload"});
}

// Shows the ad service's state without changing it; with no local ad service the section stays
// empty.
void Inspector::drawAds(InspectorContext& c) {
    auto* ads = c.engine.find<engine::LocalAdService>();
    if (!ads) return;
    ImGui::TextColored(kDim, "initialised %s, consent %s", ads->isInitialized() ? "yes" : "no",
                       ads->hasUserConsent() ? "yes" : "no");
    if (const auto& showing = ads->showingAd())
        ImGui::Text("showing %s \"%s\"", showing->rewarded() ? "rewarded" : "interstitial", showing->placement.c_str());
    for (const auto& banner : ads->banners())
        ImGui::Text("banner %s: %s", banner.adUnitId.c_str(), banner.shown ? "shown" : "hidden");
    // Forcing the network's next outcome (fill, fail, reward) belongs here, beside what it shows.
}

}  // namespace desktop
