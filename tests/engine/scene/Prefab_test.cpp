/*
 * Checks how prefab definitions combine with the overrides written where they are used, and where
 * references lead afterwards. Definitions go into the fixture's prefab library, inline or as files
 * in the content folder, and a scene that names them is then loaded. Values are layered from the
 * prefab outwards to the scene, while a path keeps the meaning it had in the text that wrote it.
 * The library outlives a single load, so later loads in the same test see what it already holds.
 */
#include "SceneFixture.hpp"

namespace engine::testing {
namespace {

// Supplies the "criminal" prefab to every test here. Head's "../.." climbs through Body to the
// instance's root, a relative way to reach what "/" names absolutely.
class Prefabs : public SceneTest {
protected:
    Prefabs() {
        // "/" inside a prefab is the instance's root, whatever the instance is called.
        prefabs->define("criminal", R"({"name": "criminal", "tag": "thief", "components": [
            {"type": "Probe", "label": "crim", "count": 1, "speed": 3, "target": "/Body/Head", "points": ["/", "/Body"],
             "onClick": "/#Probe.click"}],
            "children": [{"name": "Body", "components": [{"type": "Marker", "id": 1}, {"type": "Marker", "id": 2}],
                "children": [{"name": "Head", "components": [{"type": "Probe", "label": "head", "target": "../.."}]}]}]})");
    }
};

TEST_F(Prefabs, InstancesTakeOverridesAndKeepTheirReferencesInside) {
    // "components" changes components the prefab already has, matched by type, while
    // "addComponents" appends new ones. The keys of "overrides" are paths from the instance's root
    // using the prefab's own names, so Head is addressed as "Body/Head" although the same entry
    // renames it to Face.
    load(R"({"objects": [
        {"name": "Police"},
        {"name": "Street", "children": [
            {"prefab": "criminal"},
            {"prefab": "criminal", "name": "Boss", "tag": "boss", "position": [4, 0, 0], "active": true,
             "components": [{"type": "Probe", "count": 9, "target": "/Police"}],
             "addComponents": [{"type": "Marker", "id": 5}],
             "children": [{"name": "Loot", "components": [{"type": "Probe", "label": "loot", "target": "../Body"}]}],
             "overrides": {"Body/Head": {"name": "Face", "active": false, "components": [{"type": "Probe", "count": 4}]},
                           "Body": {"components": [{"type": "Marker[1]", "id": 20}]}}}
        ]}
    ]})");
    SceneObject& plain = at("/Street/criminal");
    Probe& crim = *plain.getComponent<Probe>();
    EXPECT_EQ(plain.tag(), "thief");
    EXPECT_EQ(crim.count, 1);
    EXPECT_EQ(crim.target, &at("/Street/criminal/Body/Head"));
    EXPECT_EQ(crim.points, (std::vector<Ref<SceneObject>>{&plain, &at("/Street/criminal/Body")}));
    EXPECT_EQ(probe("/Street/criminal/Body/Head").target, &plain);

    SceneObject& boss = at("/Street/Boss");
    Probe& bossProbe = *boss.getComponent<Probe>();
    EXPECT_EQ(boss.tag(), "boss");
    EXPECT_EQ(boss.localPosition(), (Vec3{4, 0, 0}));
    EXPECT_EQ(bossProbe.count, 9);
    EXPECT_FLOAT_EQ(bossProbe.speed, 3.0f) << "fields the instance does not override keep the prefab's value";
    // This path was written in the scene, so its leading "/" starts at the scene's top level; the
    // prefab's own "/Body" on the next line still starts at the instance.
    EXPECT_EQ(bossProbe.target, &at("/Police"));
    EXPECT_EQ(bossProbe.points[1], &at("/Street/Boss/Body"));
    bossProbe.onClick.call();
    EXPECT_EQ(bossProbe.clicks, 1);
    EXPECT_EQ(crim.clicks, 0);
    // The prefab's Probe comes first and the added Marker after it. The static_cast below is
    // unchecked and relies on that order.
    ASSERT_EQ(boss.components().size(), 2u);
    EXPECT_EQ(static_cast<Marker&>(*boss.components()[1]).id, 5);
    EXPECT_EQ(probe("/Street/Boss/Loot").target, &at("/Street/Boss/Body"));
    EXPECT_EQ(boss.lastChild()->name(), "Loot");

    SceneObject& face = at("/Street/Boss/Body/Face");
    EXPECT_FALSE(face.activeSelf());
    EXPECT_EQ(face.getComponent<Probe>()->count, 4);
    // The prefab's "../.." still reaches the instance's root after Head was renamed, as it climbs
    // parents and uses no names.
    EXPECT_EQ(face.getComponent<Probe>()->target, &boss);
    const auto& markers = at("/Street/Boss/Body").components();
    EXPECT_EQ(static_cast<Marker&>(*markers[0]).id, 1);
    // "Marker[1]" counts from zero among components of that type: the second Marker goes from 2 to
    // 20 and the first keeps 1.
    EXPECT_EQ(static_cast<Marker&>(*markers[1]).id, 20);
}

TEST_F(Prefabs, AnOverriddenValueIsNeverResolvedInThePrefab) {
    // The prefab's own value would fail in this scene; the instance replaces it, so it is never set.
    prefabs->define("sentry", R"({"name": "sentry", "components": [{"type": "Probe", "target": "../Tower"}]})");
    // Wall has a Gate but no Tower, so "../Tower" could not be resolved. The load succeeds because
    // values are merged before references are looked up.
    load(R"({"objects": [{"name": "Wall", "children": [{"name": "Gate"},
        {"prefab": "sentry", "components": [{"type": "Probe", "target": "../Gate"}]}]}]})");
    EXPECT_EQ(probe("/Wall/sentry").target, &at("/Wall/Gate"));
}

TEST_F(Prefabs, PrefabsNestAndVariantsBuildOnOtherPrefabs) {
    // The library key is "gun" but the object is named "Gun"; paths such as "/Hand/Gun" use the
    // object's name.
    prefabs->define(
        "gun", R"({"name": "Gun", "components": [{"type": "Probe", "label": "gun", "count": 6, "target": "/Barrel"}],
        "children": [{"name": "Barrel"}]})");
    prefabs->define(
        "officer",
        R"({"name": "officer", "components": [{"type": "Probe", "label": "officer", "target": "/Hand/Gun/Barrel",
            "mark": "/Hand#Marker"}],
        "children": [{"name": "Hand", "components": [{"type": "Marker", "id": 8}], "children": [
            {"prefab": "gun", "components": [{"type": "Probe", "count": 12, "points": ["/Hand"]}]}]}]})");
    // A variant: the root is itself an instance, with overrides of its own.
    prefabs->define("sergeant", R"({"prefab": "officer", "name": "sergeant", "tag": "police",
        "overrides": {"Hand/Gun": {"components": [{"type": "Probe", "label": "sgun"}]}}})");
    load(R"({"objects": [
        {"prefab": "officer", "overrides": {"Hand/Gun": {"components": [{"type": "Probe", "speed": 7}]}}},
        {"prefab": "sergeant", "name": "Sarge", "overrides": {"Hand/Gun/Barrel": {"position": [0, 0, 2]}}}
    ]})");
    Probe& gun = probe("/officer/Hand/Gun");
    EXPECT_EQ(gun.target, &at("/officer/Hand/Gun/Barrel"));
    // Three layers meet here: the gun says 6, the officer overrides it with 12, and the scene sets
    // speed alone, so 12 stands.
    EXPECT_EQ(gun.count, 12);
    EXPECT_FLOAT_EQ(gun.speed, 7.0f);
    // Written in the officer's text, "/Hand" starts at the officer, although the Probe holding it
    // sits on the gun, whose own "/Barrel" starts at the gun.
    EXPECT_EQ(gun.points, (std::vector<Ref<SceneObject>>{&at("/officer/Hand")}));
    EXPECT_EQ(probe("/officer").target, &at("/officer/Hand/Gun/Barrel"));
    EXPECT_EQ(probe("/officer").mark->id, 8);

    SceneObject& sarge = at("/Sarge");
    EXPECT_EQ(sarge.tag(), "police");
    EXPECT_EQ(probe("/Sarge").target, &at("/Sarge/Hand/Gun/Barrel"));
    EXPECT_EQ(probe("/Sarge/Hand/Gun").label, "sgun");
    // The sergeant variant changes this Probe's label alone, so the 12 set in the officer prefab
    // survives a further layer.
    EXPECT_EQ(probe("/Sarge/Hand/Gun").count, 12);
    EXPECT_EQ(at("/Sarge/Hand/Gun/Barrel").localPosition(), (Vec3{0, 0, 2}));
}

TEST_F(Prefabs, PrefabFilesAreReadFromTheContentFolderOnce) {
    // No define this time: the name "cone" is looked up as a JSON file in the content folder's
    // prefabs directory.
    write("prefabs/cone.json", R"({"name": "cone", "components": [{"type": "Marker", "id": 4}]})");
    load(R"({"objects": [{"prefab": "cone"}, {"prefab": "cone", "name": "cone2"}]})");
    EXPECT_EQ(at("/cone2").getComponent<Marker>()->id, 4);
    // A changed file is not read again during the run; spawning mid-game costs no file read.
    write("prefabs/cone.json", R"({"name": "cone", "components": [{"type": "Marker", "id": 5}]})");
    load(R"({"objects": [{"prefab": "cone"}]})");
    EXPECT_EQ(at("/cone").getComponent<Marker>()->id, 4);
    // Clearing drops the stored definition, so the next load has to read the file again and sees
    // id 5.
    prefabs->clear();
    load(R"({"objects": [{"prefab": "cone"}]})");
    EXPECT_EQ(at("/cone").getComponent<Marker>()->id, 5);
}

}  // namespace
}  // namespace engine::testing
