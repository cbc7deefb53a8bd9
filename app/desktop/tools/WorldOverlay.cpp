/*
 * Draws wire shapes over the game picture from the current scene state. A walk over the active
 * objects hands each one to a visitor, which tests its components and passes world points to
 * Painter; Painter projects them and adds plain lines to the caller's draw list. Nothing is kept
 * between calls, so the shapes follow the objects from frame to frame and the returned counts
 * belong to that call alone.
 */
#include "app/desktop/tools/WorldOverlay.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/desktop/draw/CameraView.hpp"
#include "app/desktop/ui/ScreenMap.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace desktop {

namespace {

constexpr ImU32 kTrigger = IM_COL32(255, 200, 40, 220);
constexpr ImU32 kAgent = IM_COL32(80, 200, 255, 230);
constexpr ImU32 kWalk = IM_COL32(255, 80, 200, 240);

struct Painter {
    const CameraView& view;
    const ScreenMap& map;
    ImDrawList& list;

    // A segment in the world; skipped when either end is behind the camera.
    void line(const engine::Vec3& a, const engine::Vec3& b, ImU32 colour, float thickness = 2.0f) {
        ScreenPoint pa = view.toScreen({a.x, a.y, a.z}), pb = view.toScreen({b.x, b.y, b.z});
        // The segment is dropped whole, not clipped, so a long one can vanish when one end fails
        // the test.
        if (!pa.onScreen() || !pb.onScreen()) return;
        // Projected points are divided by pixelsPerUnit to get ImGui units: at 2 pixels per unit,
        // x = 800 is drawn at 400.
        const float k = 1.0f / map.pixelsPerUnit;
        list.AddLine({pa.position.x * k, pa.position.y * k}, {pb.position.x * k, pb.position.y * k}, colour, thickness);
    }
    // A ring on the ground plane through `centre`.
    void ring(const engine::Vec3& centre, float radius, ImU32 colour) {
        constexpr int kSegments = 24;
        // Each step covers 15 degrees; the last one ends at the full turn, which closes the ring.
        for (int i = 0; i < kSegments; ++i) {
            const float a0 = 6.2831853f * i / kSegments, a1 = 6.2831853f * (i + 1) / kSegments;
            line(centre + engine::Vec3{radius * std::cos(a0), 0, radius * std::sin(a0)},
                 centre + engine::Vec3{radius * std::cos(a1), 0, radius * std::sin(a1)}, colour);
        }
    }
    // Joins the start to the first point and each point to the next, so three points give three
    // segments and an empty list gives none.
    void polyline(const engine::Vec3& from, const std::vector<engine::Vec3>& points, ImU32 colour) {
        engine::Vec3 at = from;
        for (const engine::Vec3& p : points) {
            line(at, p, colour, 3.0f);
            at = p;
        }
    }
};

void forEachObject(engine::Engine& engine, const std::function<void(engine::SceneObject&)>& visit) {
    std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& o) {
        // Ends the whole branch: children of an inactive object are inactive in the hierarchy as
        // well.
        if (!o.activeInHierarchy()) return;
        visit(o);
        for (engine::SceneObject* child : o.children()) walk(*child);
    };
    for (engine::Scene* scene : {&engine.scenes().persistent(), &engine.scene()})
        for (engine::SceneObject* root : scene->roots()) walk(*root);
}

void drawBox(Painter& p, const engine::SceneObject& o, const engine::BoxCollider& box) {
    engine::Vec3 c[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the side on x, y and z: i = 5 is binary 101, so +x, -y, +z. Each
        // corner is transformed on its own, so the box turns with its object.
        engine::Vec3 corner{(i & 1 ? 0.5f : -0.5f) * box.size.x, (i & 2 ? 0.5f : -0.5f) * box.size.y,
                            (i & 4 ? 0.5f : -0.5f) * box.size.z};
        c[i] = o.transformPoint(box.center + corner);
    }
    // Corners joined by an edge differ in one bit. Going only from a clear bit to a set one draws
    // each of the 12 edges once; corner 1, for example, leads to 3 and 5.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) p.line(c[i], c[i | bit], kTrigger);
}

}  // namespace

WorldOverlayStats drawWorldOverlay(engine::Engine& engine, const WorldOverlayOptions& options, const CameraView& view,
                                   const ScreenMap& map, const std::vector<engine::Vec3>* walkPath, ImDrawList& list) {
    WorldOverlayStats stats;
    Painter p{view, map, list};
    forEachObject(engine, [&](engine::SceneObject& o) {
        for (const auto& c : o.components()) {
            if (options.triggers)
                if (auto* collider = dynamic_cast<engine::Collider*>(c.get()); collider && collider->isTrigger && collider->enabled()) {
                    const engine::Vec3 scale = o.lossyScale();
                    // A ring has one radius, so the largest axis scale is used, without its sign:
                    // scale (1, -3, 2) and radius 0.5 give 1.5.
                    const float most = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
                    if (auto* box = dynamic_cast<engine::BoxCollider*>(collider)) drawBox(p, o, *box);
                    else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(collider))
                        p.ring(o.transformPoint(sphere->center), sphere->radius * most, kTrigger);
                    else if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(collider))
                        p.ring(o.transformPoint(capsule->center), capsule->radius * most, kTrigger);
                    // Counts the trigger even if its lines fell outside the view.
                    ++stats.triggers;
                }
            if (options.agents)
                if (auto* agent = dynamic_cast<engine::NavMeshAgent*>(c.get()); agent && agent->isActiveAndEnabled()) {
                    p.ring(o.position(), agent->radius, kAgent);
                    p.polyline(o.position(), agent->pathCorners(), kAgent);
                    ++stats.agents;
                }
        }
    });
    // A null or empty path draws nothing; otherwise the line begins at the officer's present
    // position.
    if (options.walk && walkPath && !walkPath->empty())
        if (engine::SceneObject* officer = engine.findWithTag("police")) p.polyline(officer->position(), *walkPath, kWalk);
    return stats;
}

}  // namespace desktop
