/*
 * Turns saved progress into a danger, normal or safe display. district picks the rule by the
 * volume's tag, loads the values that rule needs and passes them to station or downtown, which set
 * the word, colour, weather and target fill. The bar itself moves only in follow, which the owner
 * calls with the stored target. The flags are references to the owner's fields, so they outlast
 * the meter object.
 */
#include "game/threats/SafetyMeter.hpp"

#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/state/LevelLoader.hpp"

namespace game {

namespace {
constexpr const char* kDangerWord = "危险!";
constexpr const char* kNormalWord = "正常!";
constexpr const char* kSafeWord = "安全!";
constexpr int kSafeFrom = 2;   // station level
constexpr int kSafeUpTo = 4;
constexpr int kNormalRank = 4;
}  // namespace

void SafetyMeter::set(const char* word, float target, float red, float green, float blue) {
    if (label) label->setText(word);
    // The bar keeps its own alpha; only the hue changes.
    if (bar) bar->color = engine::Color{red, green, blue, bar->color.a};
    value = target;
}

void SafetyMeter::calm(const char* word, float target, float red, float green, float blue, float bright) {
    set(word, target, red, green, blue);
    if (rain) rain->stop();
    if (light) light->intensity = bright;
    // Clearing the flag lets the next danger state start the rain and dim the light again.
    one = false;
}

void SafetyMeter::dim() {
    if (rain) rain->play();
    if (light) light->intensity = kDim;
}

void SafetyMeter::station(int level, float bright) {
    if (level <= 0) {
        set(kDangerWord, kDanger, 0.91f, 0.25f, 0.18f);
        // The owner may report its district over and over; the flag keeps the rain from being
        // restarted each time.
        if (!one) dim();
        one = true;
    } else if (level == 1) {
        calm(kNormalWord, kNormal, 1.0f, 0.82f, 0.25f, bright);
    } else if (level >= kSafeFrom && level <= kSafeUpTo) {
        calm(kSafeWord, kSafe, 0.22f, 0.76f, 0.45f, bright);
    }
}

// one1 is not cleared here, so the alert's display is set up once per owner. Station progress is
// tested before rank: with baseunlock 2 and rank 4 the result is safe, not normal.
void SafetyMeter::downtown(int helidanger, int baseunlock, int rank, float bright, bool alertBlocks) {
    if (helidanger == 1) {
        if (!one1) {
            set(kDangerWord, kDanger, 0.91f, 0.25f, 0.18f);
            dim();
            one1 = true;
        }
        if (alertBlocks) return;
    }
    if (baseunlock >= kSafeFrom) {
        calm(kSafeWord, kSafe, 0.22f, 0.76f, 0.45f, bright);
    } else if (rank >= kNormalRank) {
        calm(kNormalWord, kNormal, 1.0f, 0.82f, 0.25f, bright);
    } else if (!one) {
        value = kDanger;
        dim();
        one = true;
    }
}

void SafetyMeter::district(const engine::SceneObject& volume, LevelLoader& levels, float bright, bool alertBlocks) {
    if (volume.compareTag("region1")) {
        // The value must be loaded before it is read, so that the meter follows the saved level.
        levels.load(Key::baseunlock1);
        station(levels.baseunlock1, bright);
    } else if (volume.compareTag("region2")) {
        levels.load(Key::baseunlock2);
        station(levels.baseunlock2, bright);
    } else if (volume.compareTag("region")) {
        levels.load(Key::baseunlock);
        levels.load(Key::rank);
        levels.load(Key::helidanger);
        downtown(levels.helidanger, levels.baseunlock, levels.rank, bright, alertBlocks);
    }
}

void SafetyMeter::follow(float target, float dt) {
    // At 0.15 per second, going from danger (0.25) to safe (0.85) takes 4 seconds; moveTowards
    // stops at the target.
    if (bar) bar->setFillAmount(engine::moveTowards(bar->fillAmount(), target, kRate * dt));
}

}  // namespace game
