/*
 * Sells a city extension to an officer who stands on the pad. Entering with enough money starts a
 * bar that update fills; when it is full the price is taken, and activate records the purchase and
 * brings in the new object. variant_ chooses the saved key, the test for bought and one of three
 * arrivals. Drop and Shrink run over further frames through `comedown`, so the pad stays active
 * until arrive has finished.
 */
#include "game/city/ExtendPad.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Image.hpp"
#include "game/city/OfficerBody.hpp"
#include "game/common/RankFollowers.hpp"
#include "game/common/Show.hpp"
#include "game/services/InterstitialManager.hpp"

namespace game {

namespace {
constexpr engine::Color kShort{0.5f, 0.5f, 0.5f, 1.0f};  // the price tag while money is short
}  // namespace

void ExtendPad::start() {
    // A negative value turns this check off. The limit itself is still hidden: with 2, the pad is
    // hidden at rank 2 and not at rank 3.
    if (variant_.hiddenUpToRank >= 0) {
        levelLoader.load(Key::rank);
        if (levelLoader.rank <= variant_.hiddenUpToRank) object().setActive(false);
    }
    if (isBought()) {
        object().setActive(false);
        show(objactaivate, true);
        // AtOnce leaves objectdeactivate alone, here as in activate.
        if (variant_.arrival != Arrival::AtOnce) show(objectdeactivate, false);
    }
    levelLoader.LoadMoney();
    tint(levelLoader.money >= money);
}

bool ExtendPad::isBought() {
    levelLoader.load(variant_.key);
    const int bought = levelLoader.field(variant_.key);
    // With 2 saved, ByNumber holds for whichextend 1 and 2 but not 3, AboveZero holds, and IsOne
    // does not.
    switch (variant_.bought) {
        case Bought::ByNumber: return bought >= whichextend;
        case Bought::AboveZero: return bought > 0;
        case Bought::IsOne: return bought == 1;
    }
    return false;
}

void ExtendPad::tint(bool affordable) {
    if (moneybill) moneybill->color = affordable ? engine::Color::white() : kShort;
}

void ExtendPad::onTriggerEnter(engine::Collider& other) {
    if (!isOfficerBody(other)) return;
    levelLoader.LoadMoney();
    if (levelLoader.money < money) {
        tint(false);
        return;
    }
    tint(true);
    fillup = true;
}

void ExtendPad::onTriggerExit(engine::Collider& other) {
    if (!isOfficerBody(other)) return;
    fillup = false;
    // Progress is lost on leaving; coming back starts the bar from zero.
    if (filli) filli->setFillAmount(0.0f);
}

void ExtendPad::update() {
    if (fillup) {
        levelLoader.LoadMoney();
        if (levelLoader.money >= money) tint(true);
        float fill = filli ? filli->fillAmount() : 0.0f;
        fill = engine::moveTowards(fill, 1.0f, kFillRate * time().deltaTime());
        if (filli) filli->setFillAmount(fill);
        // The exact comparison works because moveTowards stops at its target and does not
        // overshoot.
        if (fill == 1.0f) {
            // The price is taken as the bar fills, even if money ran short meanwhile.
            levelLoader.add(Key::money, -money);
            activate();
            // The bar is still at 1, so without this the next frame would charge again while a
            // Drop or Shrink keeps the pad active.
            fillup = false;
        }
    }
    if (comedown) arrive();
}

void ExtendPad::activate() {
    // Adds one to the saved number, so the first purchase under this key gives 1, the value the
    // hint waits for.
    const int bought = levelLoader.add(variant_.key, 1);
    if (variant_.firstBuyHint && bought == 1) {
        if (engine::Camera* camera = engine::Camera::main(engine())) {
            if (auto* tut = camera->getComponent<TutorialPrompts>()) tut->activeanimator();
            if (auto* prompts = camera->getComponent<engine::Animator>()) prompts->setTrigger("tut9");
        }
    }
    InterstitialManager* ads = InterstitialManager::Instance;
    switch (variant_.arrival) {
        case Arrival::Drop:
            comedown = true;
            if (objactaivate) {
                // The resting place must be stored before the lift, as arrive lowers the object
                // back to it.
                fpos = objactaivate->position();
                objactaivate->setPosition(fpos + engine::Vec3{0.0f, kDropLift, 0.0f});
            }
            show(objectdeactivate, false);
            show(objactaivate, true);
            if (ads) ads->interstitial.set("placement", "newCity");
            break;
        case Arrival::Shrink:
            comedown = true;
            show(objactaivate, true);
            if (ads) ads->interstitial.set("placement", "newCity");
            break;
        case Arrival::AtOnce:
            show(objactaivate, true);
            object().setActive(false);
            // No placement of its own: the request goes out under the last one written.
            break;
    }
    if (ads) ads->ShowInterstitialAd();
}

void ExtendPad::arrive() {
    const float step = time().deltaTime();
    if (variant_.arrival == Arrival::Drop) {
        if (objactaivate) objactaivate->setPosition(engine::moveTowards(objactaivate->position(), fpos, kDropSpeed * step));
        // Returns while the object is still on its way. Without an object there is nothing to wait
        // for and the pad goes at once.
        if (objactaivate && objactaivate->position() != fpos) return;
        comedown = false;
        object().setActive(false);
        return;
    }
    const engine::Vec3 gone{0.0f, 0.0f, 0.0f};
    if (objectdeactivate) objectdeactivate->setLocalScale(engine::moveTowards(objectdeactivate->localScale(), gone, kShrinkSpeed * step));
    if (objectdeactivate && objectdeactivate->localScale() != gone) return;
    comedown = false;
    object().setActive(false);
    show(objectdeactivate, false);
}

// Only ever opens the lock, at exactly lockStars or above; zero or less means the pad has none.
void ExtendPad::islock() {
    if (variant_.lockStars <= 0) return;
    levelLoader.LoadstarLevel();
    if (levelLoader.starLevel < variant_.lockStars) return;
    show(lockon, false);
    show(unlock, true);
}

}  // namespace game
