/*
 * Points references at an object and its components, removes those targets by destroying the
 * object or replacing the active scene, and reads the references afterwards. The holder outlives
 * the targets in both cases, so the checks see what a reference itself reports. The last case
 * watches the count of live handles to show that slots come back.
 */
#include "CoreFixture.hpp"
#include "Lamp.hpp"

namespace engine::testing {
namespace {

using Refs = CoreTest;

// Keeps references into the active scene from the persistent one, as a manager that survives loads does.
class Keeper : public Component {
public:
    Ref<SceneObject> object;
    Ref<Recorder> recorder;
    Ref<Lamp> lamp;
};

TEST_F(Refs, ReadLikeThePointerTheyWereSetFromAndUnsetOnceTheTargetIsDestroyed) {
    SceneObject& o = scene().createObject("O");
    Recorder& r = addRecorder(o, "r");
    auto& l = o.addComponent<StreetLamp>();
    // A plain local attached to no object, so destroying `o` leaves the references themselves
    // alive to be read.
    Keeper k;
    k.object = &o;
    k.recorder = &r;
    k.lamp = &l;
    ASSERT_TRUE(k.object && k.recorder && k.lamp);
    EXPECT_EQ(k.object->name(), "O");
    EXPECT_EQ(k.recorder, &r);
    k.lamp->light();
    EXPECT_EQ(l.lit, 1) << "a role reference calls the component behind it";

    // No frame runs before the checks, so the references must turn unset within this call.
    scene().destroy(o);
    EXPECT_FALSE(k.object);
    EXPECT_FALSE(k.recorder) << "the object's components go with it";
    EXPECT_FALSE(k.lamp);
    EXPECT_EQ(k.object.get(), nullptr);
}

TEST_F(Refs, KeptAcrossASceneUnloadTheyReadUnsetWithoutTouchingTheFreedTargets) {
    SceneObject& survivor = scene().createObject("Survivor");
    // Sits on the object that is kept on load, which keeps `keeper` valid after the old scene is
    // gone.
    auto& keeper = survivor.addComponent<Keeper>();
    engine.scenes().keepOnLoad(survivor);
    SceneObject& o = scene().createObject("O");
    keeper.object = &o;
    keeper.recorder = &addRecorder(o, "r");
    keeper.lamp = &o.addComponent<StreetLamp>();

    engine.scenes().setActive(std::make_unique<Scene>(engine, "next"));  // the old scene's memory goes
    EXPECT_FALSE(keeper.object);
    EXPECT_FALSE(keeper.recorder);
    EXPECT_FALSE(keeper.lamp);

    // Slots are reused by new objects; an old reference still reads unset.
    for (int i = 0; i < 8; ++i) addRecorder(scene().createObject("New" + std::to_string(i)), "n");
    EXPECT_FALSE(keeper.object);
    EXPECT_FALSE(keeper.recorder);
}

TEST_F(Refs, EverySlotIsGivenBackWhenItsObjectGoes) {
    const std::size_t before = Handle::live();
    {
        Scene scratch(engine, "scratch");
        for (int i = 0; i < 5; ++i) scratch.createObject("O" + std::to_string(i)).addComponent<StreetLamp>();
        // Five objects with one component apiece take 5 * 2 = 10 slots. Destroying one object
        // returns 2 of them, and the end of the scope returns the other 8.
        EXPECT_EQ(Handle::live(), before + 10);
        scratch.destroy(*scratch.roots().front());
        EXPECT_EQ(Handle::live(), before + 8) << "a destroyed object and its component read unset at once";
    }
    EXPECT_EQ(Handle::live(), before);
}

}  // namespace
}  // namespace engine::testing
