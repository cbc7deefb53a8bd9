/*
 * Checks objects made while a scene is already running, either from a prefab with instantiate or
 * from a live object with clone. Both must set fields and references before waking the new
 * objects, wake them before returning, and leave start to the next frame. If either fails, it must
 * throw SceneError with the scene unchanged. The fixtures load a scene, then empty the journal so
 * that a test sees just the calls its own actions cause.
 */
#include "SceneFixture.hpp"

#include "engine/scene/Clone.hpp"
#include "engine/scene/Instantiate.hpp"

namespace engine::testing {
namespace {

// Supplies a prefab whose root and child refer to each other, and a scene with an active and an
// inactive place to put it.
class Runtime : public SceneTest {
protected:
    Runtime() {
        prefabs->define("bill", R"({"name": "bill", "components": [{"type": "Probe", "label": "bill", "target": "/Glow",
            "onClick": "/Glow#Probe.click"}],
            "children": [{"name": "Glow", "components": [{"type": "Probe", "label": "glow", "target": ".."}]}]})");
        load(R"({"objects": [
            {"name": "Police", "components": [{"type": "Marker", "id": 1}]},
            {"name": "Prison", "children": [{"name": "Stack"}, {"name": "Vault", "active": false}]}
        ]})");
        events.clear();
    }
};

TEST_F(Runtime, InstancesWakeAtOnceWithTheirFieldsSetAndStartNextFrame) {
    SceneObject& stack = at("/Prison/Stack");
    // The overrides are JSON built from braces: a list of pairs that each begin with a string
    // becomes an object, and other lists become arrays. The extra braces after "components"
    // therefore make an array holding one object.
    SceneObject& bill = instantiate(
        engine.scene(), "bill", &stack,
        {{"name", "Bill"}, {"position", {0, 1, 0}}, {"components", {{{"type", "Probe"}, {"mark", "/Police#Marker"}}}}});
    EXPECT_EQ(stack.lastChild(), &bill);
    // Prison and Stack have no position of their own, so the local position given above is also
    // the world position.
    EXPECT_EQ(bill.position(), (Vec3{0, 1, 0}));
    Probe& p = *bill.getComponent<Probe>();
    EXPECT_EQ(p.mark, at("/Police").getComponent<Marker>());
    EXPECT_EQ(p.targetAtAwake, "Glow");
    EXPECT_EQ(probe("/Prison/Stack/Bill/Glow").target, &bill);
    // No frame has run yet, so these calls were made inside instantiate, root before child.
    EXPECT_EQ(events, (Journal{"bill.awake", "bill.onEnable", "glow.awake", "glow.onEnable"}));
    frames(1);
    EXPECT_EQ(events,
              (Journal{"bill.awake", "bill.onEnable", "glow.awake", "glow.onEnable", "bill.start", "glow.start"}));

    // Under an inactive parent, or itself inactive, it waits to be activated.
    events.clear();
    // Two ways to be held back: this one is active itself but sits under the inactive Vault, while
    // the next is a root that is inactive itself.
    SceneObject& hidden = instantiate(engine.scene(), "bill", &at("/Prison/Vault"));
    SceneObject& off = instantiate(engine.scene(), "bill", nullptr, {{"active", false}});
    frames(1);
    EXPECT_TRUE(events.empty());
    off.setActive(true);
    // One set of calls, from the instance just switched on; the one under Vault stays asleep.
    EXPECT_EQ(events, (Journal{"bill.awake", "bill.onEnable", "glow.awake", "glow.onEnable"}));
    EXPECT_FALSE(hidden.activeInHierarchy());
}

TEST_F(Runtime, AFailedInstanceLeavesNothingInPlay) {
    SceneObject& stack = at("/Prison/Stack");
    // The prefab is valid; the failure comes from an override deep inside it, when the objects may
    // already be partly built.
    EXPECT_THROW(
        instantiate(engine.scene(), "bill", &stack,
                    {{"overrides", {{"Glow", {{"components", {{{"type", "Probe"}, {"target", "/Nowhere"}}}}}}}}}),
        SceneError);
    EXPECT_THROW(instantiate(engine.scene(), "nothing", &stack), SceneError);
    EXPECT_EQ(stack.childCount(), 0u);
    frames(1);
    // Probe also records onDestroy, so an empty journal means a failed instance neither woke nor
    // announced its removal.
    EXPECT_TRUE(events.empty());
}

TEST_F(Runtime, AFailedInstanceNamesWhatWasWrong) {
    try {
        // A fraction is refused for an int field, not cut down to 1.
        instantiate(engine.scene(), "bill", nullptr, {{"components", {{{"type", "Probe"}, {"count", 1.5}}}}});
        FAIL() << "instantiated";
    } catch (const SceneError& e) {
        std::string message = e.what();
        // The message names the call with its prefab, then the object, the field and the reason,
        // so bad overrides can be found without a file name.
        EXPECT_NE(message.find("instantiate(\"bill\"): /bill: Probe.count: expected an integer"), std::string::npos)
            << message;
    }
}

TEST_F(Runtime, ACopyOfAnInstanceCallsIntoItself) {
    // The prefab's binding is written from the prefab root; the copy's must call the copy's child.
    SceneObject& bill = instantiate(engine.scene(), "bill", &at("/Prison/Stack"));
    SceneObject& copy = clone(bill, bill.parent());
    copy.getComponent<Probe>()->onClick.call();
    EXPECT_EQ(copy.child(0)->getComponent<Probe>()->clicks, 1);
    EXPECT_EQ(bill.child(0)->getComponent<Probe>()->clicks, 0);
}

// The car mixes references into itself with references to Police outside it, plus a disabled
// component and an inactive child, so a copy can be checked for what must be redirected and what
// must be kept.
class Cloning : public SceneTest {
protected:
    Cloning() {
        load(R"({"objects": [
            {"name": "Police", "components": [{"type": "Probe", "label": "police"}]},
            {"name": "Street", "children": [
                {"name": "Car", "tag": "policecar", "layer": 3, "position": [1, 0, 0], "components": [
                    {"type": "Probe", "label": "car", "count": 7, "offset": [0, 1, 0], "target": "./Wheel",
                     "mark": "./Wheel#Marker", "points": ["/Police", "./Seat", "."], "onClick": "/Street/Car/Wheel#Probe.click"},
                    {"type": "Probe", "label": "spare", "enabled": false, "target": "/Police", "onClick": "/Police#Probe.click"}],
                 "children": [
                    {"name": "Wheel", "components": [{"type": "Marker", "id": 4}, {"type": "Probe", "label": "wheel", "target": ".."}]},
                    {"name": "Seat", "active": false, "components": [{"type": "Probe", "label": "seat", "onClick": "..#Probe.click"}]}]}
            ]}
        ]})");
        // Loading woke police, car, spare and wheel; without this their entries would come before
        // those of the copy.
        events.clear();
    }
};

TEST_F(Cloning, ACopyGetsEveryFieldAndPointsIntoItselfWhereTheOriginalDid) {
    SceneObject& car = at("/Street/Car");
    SceneObject& copy = clone(car, car.parent());
    ASSERT_EQ(car.parent()->childCount(), 2u);
    EXPECT_EQ(car.parent()->child(1), &copy);
    EXPECT_EQ(copy.name(), "Car");
    EXPECT_EQ(copy.tag(), "policecar");
    EXPECT_EQ(copy.layer(), 3);
    EXPECT_EQ(copy.localPosition(), (Vec3{1, 0, 0}));
    ASSERT_EQ(copy.childCount(), 2u);
    SceneObject& wheel = *copy.child(0);
    SceneObject& seat = *copy.child(1);
    EXPECT_FALSE(seat.activeSelf());

    Probe& p = static_cast<Probe&>(*copy.components()[0]);
    EXPECT_EQ(p.count, 7);
    EXPECT_EQ(p.offset, (Vec3{0, 1, 0}));
    EXPECT_EQ(p.target, &wheel);
    EXPECT_EQ(p.mark, wheel.getComponent<Marker>());
    EXPECT_EQ(p.mark->id, 4);
    // Police lies outside the copied tree and stays shared; "./Seat" and "." lay inside it and now
    // lead to the copy's own seat and to the copy.
    EXPECT_EQ(p.points, (std::vector<Ref<SceneObject>>{&at("/Police"), &seat, &copy}));
    // The binding was loaded from the absolute path /Street/Car/Wheel, which names the original,
    // yet the copy must call its own wheel.
    p.onClick.call();
    EXPECT_EQ(wheel.getComponent<Probe>()->clicks, 1);
    EXPECT_EQ(car.child(0)->getComponent<Probe>()->clicks, 0);

    Probe& spare = static_cast<Probe&>(*copy.components()[1]);
    EXPECT_FALSE(spare.enabled());
    EXPECT_EQ(spare.target, &at("/Police"));
    spare.onClick.call();
    EXPECT_EQ(probe("/Police").clicks, 1);
    EXPECT_EQ(wheel.getComponent<Probe>()->target, &copy);
    // The seat's binding names a Probe on its parent, and the car has two; the first one is
    // called, which is p and not spare.
    seat.getComponent<Probe>()->onClick.call();
    EXPECT_EQ(p.clicks, 1);
    EXPECT_EQ(probe("/Street/Car").clicks, 0);
}

TEST_F(Cloning, ACopyWakesAtOnceAndStartsNextFrame) {
    clone(at("/Street/Car"), nullptr);
    // The spare wakes without onEnable because it was copied disabled, and the inactive seat
    // records nothing.
    EXPECT_EQ(events, (Journal{"car.awake", "car.onEnable", "spare.awake", "wheel.awake", "wheel.onEnable"}));
    frames(1);
    EXPECT_EQ(events.back(), "wheel.start");
}

TEST_F(Cloning, CopiesOfCopiesAmongSameNamedSiblingsStillPointIntoThemselves) {
    // Every copy is called Car, so a path like /Street/Car/Wheel names three objects; the copy of the
    // third must still find its own wheel and its binding must call its own wheel.
    SceneObject& car = at("/Street/Car");
    SceneObject& second = clone(car, car.parent());
    // Copied from the copy, not from the original, so references already redirected once must be
    // redirected again.
    SceneObject& third = clone(second, car.parent());
    Probe& p = static_cast<Probe&>(*third.components()[0]);
    EXPECT_EQ(p.target, third.child(0));
    EXPECT_EQ(p.points[1], third.child(1));
    p.onClick.call();
    EXPECT_EQ(third.child(0)->getComponent<Probe>()->clicks, 1);
    EXPECT_EQ(second.child(0)->getComponent<Probe>()->clicks, 0);
    EXPECT_EQ(third.name(), "Car");
    EXPECT_EQ(car.child(0)->name(), "Wheel") << "names borrowed during the copy are given back";
}

TEST_F(Cloning, ReferencesToDestroyedObjectsAreLeftEmptyInTheCopy) {
    Probe& spare = static_cast<Probe&>(*at("/Street/Car").components()[1]);
    engine.scene().destroy(at("/Police"));
    // No frame runs between destroy and clone, so cloning has to cope with a target destroyed just
    // before. Unlike a path that leads nowhere during loading, this is no error.
    SceneObject& copy = clone(at("/Street/Car"), nullptr);
    Probe& copied = static_cast<Probe&>(*copy.components()[1]);
    EXPECT_EQ(spare.target, nullptr) << "the original's reference reads unset once its target is destroyed";
    EXPECT_EQ(copied.target, nullptr);
    EXPECT_FALSE(copied.onClick);
}

// A component type the registry does not know.
class Unlisted : public Component {};

TEST_F(Cloning, ACopyThatCannotBeMadeLeavesNothing) {
    SceneObject& street = at("/Street");
    // Placed on a child, so the failure arises below the root of the copy; the message must name
    // both the object being cloned and the one that holds the component.
    at("/Street/Car/Wheel").addComponent<Unlisted>();
    try {
        clone(at("/Street/Car"), &street);
        FAIL() << "copied";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("clone of /Street/Car: /Street/Car/Wheel: Component: only components of "
                                             "registered types can be copied"),
                  std::string::npos)
            << e.what();
    }
    // The remaining child is the original car, so no part of the copy stayed attached to Street.
    EXPECT_EQ(street.childCount(), 1u);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace engine::testing
