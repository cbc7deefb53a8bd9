// What the six expansion pads share: a pad on the ground with a price tag and a fill bar. While the
// officer stands on it with enough money the bar fills in 2 seconds, the price is taken, the pad's
// key counts one more bought pad and its area comes in (dropped in, grown over the old slum, or
// switched on); a bought pad is gone for good, and on each start it is resolved from its key alone.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/ui/Image.hpp"
#include "game/state/LevelLoader.hpp"

namespace game {

class ExtendPad : public engine::Component {
public:
    static constexpr float kFillRate = 0.5f;   // of the bar per second: full after 2 s
    static constexpr float kDropLift = 5.0f;   // metres a district area starts above its place
    static constexpr float kDropSpeed = 10.0f; // metres per second: in place after 0.5 s
    static constexpr float kShrinkSpeed = 5.0f;// of the old slum's scale (as a vector) per second

    // How the area comes in once bought.
    enum class Arrival { Drop, Shrink, AtOnce };
    // When a pad counts as bought on start: the key has reached its number, is above 0, or is 1.
    enum class Bought { ByNumber, AboveZero, IsOne };
    struct Variant {
        Key key;
        Bought bought;
        Arrival arrival;
        int lockStars = 0;          // star level that removes the lock display; 0: no lock display
        bool firstBuyHint = false;  // the first pad bought fires the "tut9" hint
        int hiddenUpToRank = -1;    // the pad is not there for a run that starts at or below this rank
    };

    LevelLoader levelLoader{this};

    // ---- Designer values -------------------------------------------------------------------------
    int money = 0;        // the price
    int whichextend = 1;  // the pad's number within its line: 1, 2, ...
    engine::Ref<engine::Image> filli;      // the fill bar, 0..1
    engine::Ref<engine::Image> moneybill;  // the price tag: grey while money is short
    engine::Ref<engine::SceneObject> objactaivate;      // what buying adds
    engine::Ref<engine::SceneObject> objectdeactivate;  // what buying removes (district lines)
    engine::Ref<engine::SceneObject> lockon, unlock;    // lock display (district lines)

    // ---- State -------------------------------------------------------------------------------------
    bool fillup = false;    // the officer stands on it with enough money: the bar fills
    bool comedown = false;  // the area is dropping in (or the old slum shrinking away)
    engine::Vec3 fpos;      // where the dropped-in area comes to rest

    // Lock display off once the saved star level reaches the line's threshold (only until next start).
    void islock();

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

protected:
    explicit ExtendPad(Variant variant) : variant_(variant) {}

    // The fields of a district-line pad, and of a vehicle-area pad.
    template <class T>
    static void describeLine(engine::TypeBuilder<T>& t) {
        describeArea(t);
        t.field("whichextend", &T::whichextend, {.min = 1, .unit = "pad of the line"})
            .field("objectdeactivate", &T::objectdeactivate)
            .field("lockon", &T::lockon).field("unlock", &T::unlock)
            .op("islock", &T::islock);
    }
    template <class T>
    static void describeArea(engine::TypeBuilder<T>& t) {
        t.field("money", &T::money, {.min = 0, .unit = "money"}).field("filli", &T::filli)
            .field("moneybill", &T::moneybill).field("objactaivate", &T::objactaivate)
            .state("fillup", &T::fillup).state("comedown", &T::comedown).state("fpos", &T::fpos);
    }

private:
    bool isBought();
    void tint(bool affordable);
    void activate();
    void arrive();

    Variant variant_;
};

}  // namespace game
