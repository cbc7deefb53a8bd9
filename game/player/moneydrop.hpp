// A money bill that bursts out of something destroyed (a chase car, a knocked-down rioter, a killed
// gang member) and then flies to the officer. It waits, hidden, as a child of that thing; the Part
// that destroys it pays the money and releases the bills:
//     moneydrop::release(money, officer);  // money: the thing's list of bills
// Each bill flies once: its burst is its first frame.
#pragma once

#include <span>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class moneydrop : public engine::Component {
public:
    // ---- State -------------------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> police;  // whom it flies to, set by whoever releases it
    bool goon = false;                        // flying

    // Shows every bill of `bills` that carries a moneydrop, to fly to `police`. Entries that are unset
    // or carry none are passed over.
    static void release(std::span<const engine::Ref<engine::SceneObject>> bills, engine::SceneObject* police);
    // This bill: flies to `to` once shown (it is shown here).
    void releaseto(engine::SceneObject* to);

    // Delayed call, 2 s after the burst: the bill stops tumbling and starts flying.
    void go();

    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<moneydrop>& t);
};

}  // namespace game
