/*
 * Computes where an element lies by walking up to the nearest Canvas and applying each UiRect on
 * the way back down. Nothing is stored except the designer fields, so moving a parent moves its
 * children at the next query. The position setters run the same calculation backwards and change
 * only anchoredPosition.
 */
#include "engine/ui/UiRect.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {

namespace {

Vec2 times(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// The nearest object above with a UiRect or a Canvas: the one this object is laid out in.
const SceneObject* layoutParent(const SceneObject& object) {
    // Objects with neither component are passed over, so their own scale does not enter the
    // layout.
    for (const SceneObject* p = object.parent(); p; p = p->parent())
        if (p->hasComponent<Canvas>() || p->hasComponent<UiRect>()) return p;
    return nullptr;
}

}  // namespace

Canvas* UiRect::canvas() const { return object().getComponentInParent<Canvas>(); }

float UiRect::canvasScale() const {
    Canvas* c = canvas();
    return c ? c->horizontalScale() : 1.0f;
}

std::optional<UiPlacement> UiRect::placementOf(const SceneObject& object) {
    // The Canvas wins over a UiRect on the same object and ends the recursion; a chain that runs
    // out of parents first yields nothing.
    if (const Canvas* c = object.getComponent<Canvas>()) return c->placement();
    const UiRect* rect = object.getComponent<UiRect>();
    if (!rect) return std::nullopt;
    const SceneObject* parent = layoutParent(object);
    if (!parent) return std::nullopt;
    std::optional<UiPlacement> outer = placementOf(*parent);
    if (!outer) return std::nullopt;
    return rect->placementIn(*outer);
}

std::optional<UiPlacement> UiRect::placement() const { return placementOf(object()); }

// The point, in the parent's units, from which anchoredPosition is measured. For a parent spanning
// (-270, -480) to (270, 480), anchors (0, 0) and (1, 1) with pivot (0.5, 1) give (0, 480).
Vec2 UiRect::anchorReference(const UiPlacement& parent) const {
    Vec2 parentSize = parent.local.size();
    Vec2 low = parent.local.min + times(anchorMin, parentSize);
    Vec2 high = parent.local.min + times(anchorMax, parentSize);
    return low + times(high - low, pivot);
}

UiPlacement UiRect::placementIn(const UiPlacement& parent) const {
    Vec2 parentSize = parent.local.size();
    // Equal anchors leave sizeDelta as the whole size. Anchors stretched over a 540x960 parent
    // with sizeDelta (-20, -20) give 520x940.
    Vec2 size = times(anchorMax - anchorMin, parentSize) + sizeDelta;
    Vec2 pivotInParent = anchorReference(parent) + anchoredPosition;
    const Vec3& s = object().localScale();
    UiPlacement out;
    // The position is in the parent's units, so the element's own scale does not move its pivot.
    // Continuing the example, anchoredPosition (0, -10) makes the pivot (0, 470); with parent
    // origin (540, 960) and scale 2 that is pixel (540, 1900).
    out.origin = parent.toPixels(pivotInParent);
    out.scale = times(parent.scale, {s.x, s.y});
    out.local = Rect{-times(pivot, size), times(Vec2{1.0f, 1.0f} - pivot, size)};
    return out;
}

Rect UiRect::screenRect() const {
    if (auto p = placement()) return p->pixelRect();
    // Called only to log why there is no placement; the result is dropped.
    parentPlacement("screenRect");
    return Rect{};
}

Vec2 UiRect::screenPosition() const {
    if (auto p = placement()) return p->origin;
    parentPlacement("screenPosition");
    return Vec2::zero();
}

std::optional<UiPlacement> UiRect::parentPlacement(const char* action) const {
    const char* problem = nullptr;
    std::optional<UiPlacement> outer;
    // An object with a Canvas does have a placement, but its UiRect fields play no part in it, so
    // moving it through them is refused.
    if (object().hasComponent<Canvas>()) {
        problem = "is placed by its Canvas";
    } else if (const SceneObject* parent = layoutParent(object())) {
        outer = placementOf(*parent);
        if (!outer) problem = "is not under a Canvas";
    } else {
        problem = "is not under a Canvas";
    }
    // The flag is shared by all callers, so only the first failed action on this UiRect is named.
    if (problem && !warned_) {
        warned_ = true;
        log::warning(std::string("UiRect on ") + object().path() + " " + problem + "; " + action + " has no effect");
    }
    return outer;
}

void UiRect::setScreenPosition(Vec2 pixels) {
    auto outer = parentPlacement("setScreenPosition");
    if (!outer) return;
    Vec2 pivotInParent;
    if (!outer->toLocal(pixels, pivotInParent)) {
        log::warning("UiRect on " + object().path() + ": its parent is scaled to nothing; setScreenPosition ignored");
        return;
    }
    // Undoes placementIn: pixel (540, 1900) becomes (0, 470) in the parent, and subtracting (0,
    // 480) returns the (0, -10) of the example.
    anchoredPosition = pivotInParent - anchorReference(*outer);
}

Vec2 UiRect::localPosition() const {
    auto outer = parentPlacement("localPosition");
    // Measured from the parent's pivot, in the parent's units. Without a usable parent the raw
    // anchoredPosition is returned.
    return outer ? anchorReference(*outer) + anchoredPosition : anchoredPosition;
}

void UiRect::setLocalPosition(Vec2 position) {
    auto outer = parentPlacement("setLocalPosition");
    // Without a usable parent the element stays where it was.
    if (outer) anchoredPosition = position - anchorReference(*outer);
}

void UiRect::describe(TypeBuilder<UiRect>& t) {
    t.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("sizeDelta", &UiRect::sizeDelta);
}

}  // namespace engine
