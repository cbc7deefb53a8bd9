/*
 * Checks that particles fly, hit, expire and stop as their effect's settings say. For bullets, a
 * stand-alone caster replaces physics: the effect asks it about segments, it answers with the
 * nearest wall, and the object hit gets a callback that HitCounter records. Bullets cover 50 units
 * a second, one unit per 0.02 s frame, so the officer's wall at z = 5 is about five frames away.
 * The visual tests use the plain render fixture, with no caster provided, and count live
 * particles.
 */
#include <optional>
#include <vector>

#include "RenderFixture.hpp"
#include "engine/core/SegmentCaster.hpp"
#include "engine/render/ParticleEffect.hpp"

namespace engine::testing {
namespace {

// Walls across the z axis: a segment that reaches a wall's z hits the nearest such wall.
class WallCaster : public SegmentCaster {
public:
    struct Wall {
        float z;
        SceneObject* object;
    };
    std::vector<Wall> walls;
    // Mutable because castSegment() is const but still has to record how it was called.
    mutable std::uint32_t lastMask = 0;
    mutable int casts = 0;

    // Looks at z alone, so a wall has no edges in x or y and a bullet that drifts sideways still
    // meets it. Both ends of the segment count as touching. With no wall crossed the result is
    // empty, and of two walls equally near, the one listed first wins.
    std::optional<SegmentHit> castSegment(const Vec3& from, const Vec3& to, std::uint32_t layerMask) const override {
        ++casts;
        lastMask = layerMask;
        std::optional<SegmentHit> nearest;
        for (const Wall& w : walls) {
            if (!w.object->activeInHierarchy()) continue;
            bool crosses = (from.z <= w.z && to.z >= w.z) || (from.z >= w.z && to.z <= w.z);
            // A segment lying flat in a wall's plane passes the crossing test, but would divide by
            // zero in the next line.
            if (!crosses || from.z == to.z) continue;
            // The share of the segment that lies before the wall: from z = 4.5 to 5.5 with a wall
            // at 5, t is 0.5 and the hit is at the middle.
            float t = (w.z - from.z) / (to.z - from.z);
            Vec3 point = from + (to - from) * t;
            float d = distance(from, point);
            if (!nearest || d < nearest->distance) nearest = SegmentHit{w.object, point, d};
        }
        return nearest;
    }
};

class HitCounter : public Component {
public:
    // One entry per callback, repeats included, so the size is the number of hits received. The
    // pointers are not owned.
    std::vector<SceneObject*> emitters;
    void onParticleCollision(SceneObject& emitter) override { emitters.push_back(&emitter); }
};

class Projectiles : public RenderTest {
protected:
    Projectiles() {
        engine.provide<SegmentCaster>(&caster);
        officer = &scene().createObject("Officer");
        officer->setPosition({0, 0, 5});
        officerHits = &officer->addComponent<HitCounter>();
        // The wall's z is a plain number that matches the officer's position by hand. Moving the
        // officer would not move the wall.
        caster.walls.push_back({5.0f, officer});
    }

    // A gun on a gunman at the origin, pointing at the officer along +z; bullets cover 1 unit per step.
    ParticleEffect& gun(int burst, float rate, bool loop) {
        SceneObject& gunman = scene().createObject("Gunman");
        // The muzzle is a child of the gunman, which lets a test go from the emitter reported in a
        // hit up to the one who carries the gun.
        SceneObject& muzzle = scene().createObject("Muzzle", &gunman);
        muzzle.setTag("MG");
        auto& effect = muzzle.addComponent<ParticleEffect>();
        effect.collides = true;
        effect.burst = burst;
        effect.rate = rate;
        effect.loop = loop;
        effect.speed = 50.0f;
        effect.lifetime = 1.0f;
        effect.spread = 5.0f;
        effect.maxParticles = 200;
        return effect;
    }

    WallCaster caster;
    SceneObject* officer = nullptr;
    HitCounter* officerHits = nullptr;
};

TEST_F(Projectiles, EachBulletThatHitsIsOneCallbackCarryingTheEmitter) {
    ParticleEffect& effect = gun(/*burst=*/20, /*rate=*/0.0f, /*loop=*/false);
    HitCounter& second = officer->addComponent<HitCounter>();
    effect.play();
    // Three frames carry the bullets about 3 units, short of the wall at 5. The ten after that
    // carry them well past it.
    frames(3);
    EXPECT_TRUE(officerHits->emitters.empty()) << "still in flight";
    frames(10);
    ASSERT_EQ(officerHits->emitters.size(), 20u) << "twenty bullets, twenty hits";
    EXPECT_EQ(second.emitters.size(), 20u) << "every component of the hit object is told";
    EXPECT_EQ(officerHits->emitters.front(), &effect.object());
    EXPECT_EQ(officerHits->emitters.front()->tag(), "MG");
    EXPECT_EQ(officerHits->emitters.front()->root()->name(), "Gunman");
    EXPECT_TRUE(effect.particles().empty()) << "a bullet ends at its first hit";
    // Another 1.2 s, longer than a bullet's 1 s life, so a late or repeated hit would show up in
    // the count.
    frames(60);
    EXPECT_EQ(officerHits->emitters.size(), 20u);
    EXPECT_FALSE(effect.isPlaying()) << "a cycle that does not loop ends with its last bullet";
}

TEST_F(Projectiles, NothingArrivesAfterStop) {
    ParticleEffect& effect = gun(0, /*rate=*/50.0f, /*loop=*/true);
    effect.play();
    // A rate of 50 per second is one bullet a frame. After 20 frames the early ones have hit,
    // while the last few are still on their way, which is the state stop() has to deal with.
    frames(20);
    std::size_t before = officerHits->emitters.size();
    EXPECT_GT(before, 0u);
    ASSERT_FALSE(effect.particles().empty()) << "bullets are in flight when it stops";
    effect.stop();
    EXPECT_FALSE(effect.isPlaying());
    frames(60);
    EXPECT_EQ(officerHits->emitters.size(), before);
    EXPECT_TRUE(effect.particles().empty());
}

TEST_F(Projectiles, BulletsPassTheirOwnCarrierAndUseTheLayerMask) {
    ParticleEffect& effect = gun(3, 0.0f, false);
    effect.collisionMask = 0b100;
    SceneObject& gunman = *effect.object().parent();
    auto& gunmanHits = gunman.addComponent<HitCounter>();
    // This wall is nearer than the officer's, so the caster reports the gunman first. The bullets
    // have to get past that hit and still reach the officer.
    caster.walls.push_back({0.5f, &gunman});  // the muzzle sits inside the gunman's own collider
    effect.play();
    frames(10);
    EXPECT_TRUE(gunmanHits.emitters.empty()) << "a gun never shoots the one carrying it";
    EXPECT_EQ(officerHits->emitters.size(), 3u);
    // The caster does not filter by the mask, it only records it, so this shows that the effect
    // passes its own mask on.
    EXPECT_EQ(caster.lastMask, 0b100u);
}

TEST_F(Projectiles, EffectOnAnInactiveObjectDoesNotEmitUntilActivated) {
    ParticleEffect& effect = gun(5, 0.0f, false);
    effect.object().setActive(false);
    effect.play();
    frames(10);
    EXPECT_TRUE(officerHits->emitters.empty());
    EXPECT_EQ(caster.casts, 0);
    effect.object().setActive(true);
    // The effect has to be played again after activation. Five hits and not ten show that the
    // earlier play() left no burst waiting.
    effect.play();
    frames(10);
    EXPECT_EQ(officerHits->emitters.size(), 5u);
}

TEST_F(Projectiles, WithoutACasterBulletsFlyThroughAndExpire) {
    // Providing null withdraws the caster that the fixture's constructor installed.
    engine.provide<SegmentCaster>(nullptr);
    ParticleEffect& effect = gun(4, 0.0f, false);
    effect.play();
    // After 0.2 s the bullets are about 10 units out, beyond the officer, and all four are alive.
    // With 60 more frames they are past their 1 s lifetime.
    frames(10);
    EXPECT_EQ(effect.particles().size(), 4u);
    frames(60);
    EXPECT_TRUE(effect.particles().empty());
    EXPECT_TRUE(officerHits->emitters.empty());
}

using VisualParticles = RenderTest;

TEST_F(VisualParticles, PlayAtMovesTheEffectAndEmitsWithinItsBound) {
    SceneObject& o = scene().createObject("Emoji");
    auto& effect = o.addComponent<ParticleEffect>();
    effect.loop = false;
    effect.duration = 0.5f;
    effect.rate = 100.0f;
    effect.burst = 3;
    effect.maxParticles = 30;
    effect.lifetime = 0.3f;
    effect.playAt({2, 2.5f, 7});
    EXPECT_EQ(o.position(), (Vec3{2, 2.5f, 7}));
    frames(1);
    ASSERT_EQ(effect.particles().size(), 5u) << "the burst, then 100 per second for one 0.02 s frame";
    EXPECT_EQ(effect.particles().front().position, (Vec3{2, 2.5f, 7}));
    // By now 15 frames have emitted 3 + 15 * 2 = 33 particles if nothing held them back, so the
    // cap of 30 is what shows. At 0.3 s the 0.5 s cycle is still running.
    frames(14);
    EXPECT_EQ(effect.particles().size(), 30u) << "never more than maxParticles";
    EXPECT_TRUE(effect.isPlaying());
    // Emission ends at 0.5 s and the last particles live 0.3 s more, so everything is over well
    // before these frames end at 1.1 s.
    frames(40);
    EXPECT_TRUE(effect.particles().empty());
    EXPECT_FALSE(effect.isPlaying());

    effect.play();
    o.setActive(false);
    EXPECT_FALSE(effect.isPlaying()) << "switched off with its object, it stops";
}

}  // namespace
}  // namespace engine::testing
