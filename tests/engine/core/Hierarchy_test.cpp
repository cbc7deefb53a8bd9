/*
 * Tests the object tree of a scene: parenting, local and world poses, change stamps, and lookup by
 * path, tag and component. Expected poses follow from +z being forward, y up, and a yaw of 90
 * degrees turning +z to +x. Each test builds a small tree in the fixture's empty scene and runs no
 * frame, so the effects checked are immediate ones.
 */
#include "CoreFixture.hpp"

namespace engine::testing {
namespace {

using Hierarchy = CoreTest;

TEST_F(Hierarchy, ReparentingAppendsAsLastChildAndKeepsOrResetsTheWorldPose) {
    SceneObject& holder = scene().createObject("Holder");
    holder.setPosition({10, 0, 0});
    holder.setEulerAngles({0, 90, 0});
    SceneObject& first = scene().createObject("First", &holder);
    SceneObject& item = scene().createObject("Item");
    item.setPosition({10, 0, 5});

    // With true the world pose stays and the local one is recomputed: the offset from the holder
    // is (0, 0, 5), and its yaw maps local +x to world -z, which gives -5 in x.
    item.setParent(&holder, true);
    EXPECT_EQ(holder.lastChild(), &item);
    EXPECT_EQ(holder.child(0), &first);
    EXPECT_EQ(item.siblingIndex(), 1u);
    EXPECT_TRUE(approximately(item.position(), Vec3{10, 0, 5}));
    EXPECT_TRUE(approximately(item.localPosition(), Vec3{-5, 0, 0})) << "facing +x, +z in the world is local -x";

    item.detach();
    EXPECT_EQ(item.parent(), nullptr);
    EXPECT_TRUE(approximately(item.position(), Vec3{10, 0, 5}));

    item.setLocalPosition({0, 1, 0});
    // With false the local numbers stay and the world pose moves: (0, 1, 0) under a holder at (10,
    // 0, 0) is (10, 1, 0), as a yaw leaves y alone.
    item.setParent(&holder, false);
    EXPECT_TRUE(approximately(item.position(), Vec3{10, 1, 0}));
}

// Systems that mirror objects (physics) re-read only what was stamped after their last look.
TEST_F(Hierarchy, EveryChangeOfTransformParentOrLayerIsStamped) {
    SceneObject& parent = scene().createObject("Parent");
    SceneObject& o = scene().createObject("O");
    // The order matters: one entry puts the object under Parent and the next returns it to the
    // root, so both are real changes.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"setLocalPosition", [&] { o.setLocalPosition({1, 0, 0}); }},
        {"setLocalRotation", [&] { o.setLocalRotation(Quat::euler({0, 10, 0})); }},
        {"setLocalEulerAngles", [&] { o.setLocalEulerAngles({0, 20, 0}); }},
        {"setLocalScale", [&] { o.setLocalScale({2, 2, 2}); }},
        {"setPosition", [&] { o.setPosition({0, 3, 0}); }},
        {"setRotation", [&] { o.setRotation(Quat::euler({0, 30, 0})); }},
        {"setEulerAngles", [&] { o.setEulerAngles({0, 40, 0}); }},
        {"translate", [&] { o.translate({1, 0, 0}); }},
        {"rotate in self space", [&] { o.rotate(Vec3::up(), 5); }},
        {"rotate in world space", [&] { o.rotate(Vec3::up(), 5, false); }},
        {"lookAt", [&] { o.lookAt(Vec3{9, 0, 9}); }},
        {"setParent keeping the world pose", [&] { o.setParent(&parent); }},
        {"setParent keeping the local pose", [&] { o.setParent(nullptr, false); }},
        {"setLayer", [&] { o.setLayer(5); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // The returned tick divides the stamps: those made before are at most equal to it, later
        // ones are above it. The check ahead of change() shows that a greater stamp comes from
        // this entry and not from the one before.
        std::uint64_t tick = engine.tickChangeClock();
        EXPECT_LE(o.changeStamp(), tick);
        change();
        EXPECT_GT(o.changeStamp(), tick);
    }
    std::uint64_t tick = engine.tickChangeClock();
    (void)o.position();
    o.setName("Renamed");
    EXPECT_LE(o.changeStamp(), tick) << "reading and renaming change nothing a mirror needs";
}

TEST_F(Hierarchy, AxesFollowRotationAndLookAtAZeroDirectionKeepsIt) {
    SceneObject& o = scene().createObject("O");
    o.setEulerAngles({0, 90, 0});
    EXPECT_TRUE(approximately(o.forward(), Vec3{1, 0, 0}));
    EXPECT_TRUE(approximately(o.right(), Vec3{0, 0, -1}));
    Quat before = o.rotation();
    // The target is the object's own position, so there is no direction to face. The comparison is
    // exact because the rotation must not be touched at all.
    o.lookAt(o.position());
    EXPECT_EQ(o.rotation(), before);
    o.lookAt(Vec3{0, 0, -3});
    EXPECT_TRUE(approximately(o.forward(), Vec3{0, 0, -1}));
}

TEST_F(Hierarchy, ScaleOfParentsAppliesToChildPositions) {
    SceneObject& parent = scene().createObject("P");
    parent.setLocalScale({2, 2, 2});
    SceneObject& child = scene().createObject("C", &parent);
    child.setLocalPosition({1, 0, 0});
    EXPECT_TRUE(approximately(child.position(), Vec3{2, 0, 0}));
    EXPECT_TRUE(approximately(child.lossyScale(), Vec3{2, 2, 2}));
}

TEST_F(Hierarchy, FindByPathAndTagAndReparentingIntoOwnSubtreeIsRefused) {
    SceneObject& city = scene().createObject("City");
    SceneObject& prison = scene().createObject("Prison1", &city);
    SceneObject& cell = scene().createObject("Cell3", &prison);
    cell.setTag("cell");
    EXPECT_EQ(scene().findByPath("/City/Prison1/Cell3"), &cell);
    EXPECT_EQ(scene().findByPath("City/Prison1"), &prison);
    EXPECT_EQ(city.find("Prison1/Cell3"), &cell);
    EXPECT_EQ(scene().findByPath("/City/Nope"), nullptr);
    EXPECT_EQ(cell.path(), "/City/Prison1/Cell3");
    EXPECT_EQ(scene().findWithTag("cell"), &cell);
    prison.setActive(false);
    EXPECT_EQ(scene().findWithTag("cell"), nullptr) << "find-by-tag returns active objects only";
    EXPECT_EQ(scene().findByPath("/City/Prison1/Cell3"), &cell) << "paths find inactive objects";

    LogCapture log;
    // Cell3 lies below City, so this would close a loop with no root. It is refused with one log
    // entry, and City stays a root object.
    city.setParent(&cell);
    EXPECT_EQ(city.parent(), nullptr);
    EXPECT_EQ(log.count("setParent"), 1);
}

struct Marker : Component {
    int id = 0;
};

// A1 sits deeper than B but is found first, because the whole of A is searched before B; a search
// level by level would give 2. Deactivating A hides A1 as well.
TEST_F(Hierarchy, ComponentLookupWalksDepthFirstAndSkipsInactiveUnlessAsked) {
    SceneObject& root = scene().createObject("Root");
    SceneObject& a = scene().createObject("A", &root);
    SceneObject& a1 = scene().createObject("A1", &a);
    SceneObject& b = scene().createObject("B", &root);
    a1.addComponent<Marker>().id = 1;
    b.addComponent<Marker>().id = 2;
    EXPECT_EQ(root.getComponentInChildren<Marker>()->id, 1) << "depth-first in child order";
    a.setActive(false);
    EXPECT_EQ(root.getComponentInChildren<Marker>()->id, 2);
    EXPECT_EQ(root.getComponentInChildren<Marker>(true)->id, 1);
    EXPECT_EQ(root.getComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root.getComponentsInChildren<Marker>(true).size(), 2u);
    // The upward search begins at the object itself and finds A1's marker though A1 is inactive
    // here; from A it covers A and Root and does not look down at A1.
    EXPECT_EQ(a1.getComponentInParent<Marker>()->id, 1);
    EXPECT_EQ(a.getComponentInParent<Marker>(), nullptr);
}

}  // namespace
}  // namespace engine::testing
