/*
 * Keeps the UI's shown canvases in order and turns touches into hits and clicks. canvases() sorts
 * the registered canvases bottom first, walk() hands placements down from parent to child, and
 * uiElementAt() combines the two to find the topmost target, from which buttonAt() climbs to a
 * button. beginFrame() sends touches through that path and remembers in pressed_ which button each
 * finger went down on. Canvases are held as raw pointers, so one must be removed, or its scene
 * reported through sceneUnloading(), before it is destroyed.
 */
#include "engine/ui/UiSystem.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiElement.hpp"
#include "engine/ui/UiRect.hpp"

namespace engine {

namespace {

constexpr int kDefaultPointer = 0;

bool catchesPointer(const SceneObject& object) {
    for (const auto& c : object.components())
        if (auto* element = dynamic_cast<const UiElement*>(c.get()); element && element->catchesPointer()) return true;
    return false;
}

// Sibling indexes from the root down to the object, so that comparing two paths gives hierarchy
// order: {2} comes before its child {2, 1}, which comes before {3}. The climb collects them from
// the bottom up, hence the reverse.
std::vector<std::size_t> hierarchyPath(const SceneObject& object) {
    std::vector<std::size_t> path;
    for (const SceneObject* o = &object; o; o = o->parent()) path.push_back(o->siblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

// Depth first, parent before children. isCanvas is true only for the starting object; a Canvas met
// further down ends that branch, and an inactive object hides everything below it.
void walk(SceneObject& object, const UiPlacement& parent, bool isCanvas,
          const std::function<void(SceneObject&, const UiPlacement&)>& visit) {
    if (!object.activeInHierarchy()) return;
    // An object without a UiRect keeps this value, so its children are placed as if they hung
    // directly from the parent's rectangle.
    UiPlacement here = parent;
    if (isCanvas) {
        visit(object, here);
    } else if (object.hasComponent<Canvas>()) {
        return;
    } else if (const UiRect* rect = object.getComponent<UiRect>()) {
        here = rect->placementIn(parent);
        visit(object, here);
    }
    // Iterates over a copy, so a visitor may change the child list, but the objects in it must
    // stay alive until the loop ends.
    std::vector<SceneObject*> children = object.children();
    for (SceneObject* child : children) walk(*child, here, false, visit);
}

// Leaves a type alone when it is registered already, and refuses a name that belongs to another
// type, so existing registrations are not replaced.
template <class T> void addType(TypeRegistry& types, const char* name) {
    if (types.find<T>()) return;
    if (types.find(name)) {
        log::error(std::string("installUi: another component type is already registered as '") + name + "'");
        return;
    }
    types.add<T>(name);
}

}  // namespace

UiSystem::UiSystem(Engine& engine, Input& input) : engine_(engine), input_(input) {}

bool UiSystem::isPointerOverUi(int fingerId) const {
    const Touch* touch = input_.findTouch(fingerId);
    return touch && uiElementAt(touch->position);
}

bool UiSystem::isPointerOverUi() const { return isPointerOverUi(kDefaultPointer); }

SceneObject* UiSystem::uiElementAt(Vec2 screenPos) const {
    std::vector<Canvas*> shown = canvases();
    // canvases() is bottom first, so the search runs backwards and the first canvas with a hit
    // hides those below it.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if ((*it)->worldSpace) continue;
        SceneObject* hit = nullptr;
        // Draw order: the last element that contains the point is the one on top.
        forEachInDrawOrder(**it, [&](SceneObject& o, const UiPlacement& p) {
            if (catchesPointer(o) && p.pixelRect().contains(screenPos)) hit = &o;
        });
        if (hit) return hit;
    }
    return nullptr;
}

std::optional<Vec2> UiSystem::screenCentreOf(const SceneObject& object) const {
    const Canvas* canvas = object.getComponentInParent<Canvas>();
    const char* problem = nullptr;
    std::optional<UiPlacement> placement;
    // The order matters: canvas is read only once it is known to be set, and the last test also
    // fills placement, so without a problem there is a value to read.
    if (!canvas) problem = "is not under a Canvas";
    else if (canvas->worldSpace) problem = "is on a world-space canvas, which has no fixed place on the screen";
    else if (!(placement = UiRect::placementOf(object))) problem = "has no UiRect";
    if (problem) {
        log::warning("screenCentreOf: " + object.path() + " " + problem);
        return std::nullopt;
    }
    return placement->pixelRect().centre();
}

std::vector<Canvas*> UiSystem::canvases() const {
    struct Entry {
        Canvas* canvas;
        int sceneRank;
        std::vector<std::size_t> path;
    };
    std::vector<Entry> entries;
    for (Canvas* c : canvases_) {
        if (!c->isActiveAndEnabled()) continue;
        int rank = &c->object().scene() == &engine_.scenes().persistent() ? 1 : 0;
        entries.push_back(Entry{c, rank, hierarchyPath(c->object())});
    }
    // Sort order decides first: a canvas of order 5 in the active scene lies above a persistent
    // one of order 0, and only equal orders compare the scene rank and then the path.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
        if (a.sceneRank != b.sceneRank) return a.sceneRank < b.sceneRank;
        return a.path < b.path;
    });
    std::vector<Canvas*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.canvas);
    return out;
}

void UiSystem::forEachInDrawOrder(const Canvas& canvas,
                                  const std::function<void(SceneObject&, const UiPlacement&)>& visit) const {
    walk(canvas.object(), canvas.placement(), true, visit);
}

void UiSystem::addCanvas(Canvas& canvas) {
    // A canvas listed twice would be returned twice by canvases(), so adding it again does
    // nothing.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

Button* UiSystem::buttonAt(Vec2 screenPos) const {
    // The click goes to the nearest enabled button at or above what was hit: a button's own label
    // or icon passes the touch on to it.
    for (SceneObject* o = uiElementAt(screenPos); o; o = o->parent()) {
        if (auto* button = o->getComponent<Button>(); button && button->isActiveAndEnabled()) return button;
        // Tested after the button, so a button on the canvas object itself still counts, but one
        // above a nested canvas is not reached from inside it.
        if (o->hasComponent<Canvas>()) break;
    }
    return nullptr;
}

void UiSystem::beginFrame(float /*dt*/) {
    // An unchanged count means Input has built no frame since the last call. The error is logged
    // once, not every frame.
    if (input_.framesBuilt() == inputFramesSeen_ && !warnedOrder_) {
        warnedOrder_ = true;
        log::error("UiSystem: this frame's touches were not built before the UI ran; install Input before the UI "
                   "(installUi does it)");
    }
    inputFramesSeen_ = input_.framesBuilt();

    for (const Touch& touch : input_.touches()) {
        if (touch.phase == TouchPhase::Began) {
            // A finger has at most one entry; a leftover from an earlier press would otherwise be
            // found first when it lifts.
            std::erase_if(pressed_, [&](const auto& p) { return p.first == touch.fingerId; });
            Button* button = buttonAt(touch.position);
            if (button && button->interactable) pressed_.emplace_back(touch.fingerId, button);
        } else if (touch.phase == TouchPhase::Ended) {
            auto it = std::find_if(pressed_.begin(), pressed_.end(), [&](const auto& p) { return p.first == touch.fingerId; });
            if (it == pressed_.end()) continue;
            // Copied and erased before click(), because a handler that led to sceneUnloading()
            // would change pressed_ and leave the iterator invalid.
            Ref<Button> button = it->second;
            pressed_.erase(it);
            // The reference may have gone null since the press. Only the start and the end of the
            // touch count, so a finger that slides off and comes back still clicks.
            if (button && buttonAt(touch.position) == button.get()) button->click();
        }
    }
}

void UiSystem::sceneUnloading(Scene& scene) {
    std::erase_if(canvases_, [&](Canvas* c) { return &c->object().scene() == &scene; });
    // Empty references are dropped too, and tested first because the scene check has to go through
    // the button.
    std::erase_if(pressed_, [&](const auto& p) { return !p.second || &p.second->object().scene() == &scene; });
}

UiSystem& installUi(Engine& engine) {
    if (UiSystem* existing = engine.find<UiSystem>()) {
        log::warning("installUi: the UI is already installed");
        return *existing;
    }
    Input* input = engine.find<Input>();
    if (!input) input = &installInput(engine);
    TypeRegistry& types = engine.types();
    addType<Canvas>(types, "Canvas");
    addType<UiRect>(types, "UiRect");
    addType<Text>(types, "Text");
    addType<Image>(types, "Image");
    addType<Slider>(types, "Slider");
    addType<Button>(types, "Button");
    return engine.own(std::make_unique<UiSystem>(engine, *input));
}

}  // namespace engine
