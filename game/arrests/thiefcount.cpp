/*
 * Tracks a group's progress with two separate tallies. thiefcounti and thiefdead come from the
 * criminals active under the group at the moment of counting, and their comparison alone decides
 * whether it is cleared. members_ remembers the criminals seen so far and feeds only the text on
 * the sign. start takes the first count, after which thiefup or thiefup1 compares and passes the
 * result to showcount.
 */
#include "game/arrests/thiefcount.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/arrests/SATRS.hpp"
#include "game/common/DistrictAlarm.hpp"
#include "game/arrests/thief.hpp"

namespace game {

namespace {

const engine::Vec3 kStayStarOffset{0.0f, 1.5f, -5.0f};  // from the group, towards the camera

// Switches the whole object that carries the component; an unset reference is skipped.
void show(engine::Component* c, bool on) {
    if (c) c->object().setActive(on);
}

SATRS* stars(engine::Engine& e) {
    engine::Camera* camera = engine::Camera::main(e);
    return camera ? camera->getComponent<SATRS>() : nullptr;
}

}  // namespace

void thiefcount::describe(engine::TypeBuilder<thiefcount>& t) {
    t.field("thief", &thiefcount::thief)
        .field("badge", &thiefcount::badge)
        .field("thiefcounter", &thiefcount::thiefcounter)
        .field("save", &thiefcount::save)
        .state("thiefcounti", &thiefcount::thiefcounti)
        .state("thiefdead", &thiefcount::thiefdead)
        .op("thiefup", &thiefcount::thiefup)
        .op("thiefup1", &thiefcount::thiefup1)
        .op("upthief", &thiefcount::upthief);
}

void thiefcount::start() {
    // Has to come before thiefup, which compares against it. With 4 active criminals and none
    // done, 0 >= 4 leaves the group open; an empty group gives 0 >= 0 and clears at once.
    thiefcounti = activecriminals();
    thiefup();
    levelLoader.LoadstarLevel();
    if (save && levelLoader.starLevel > 1) {
        for (game::thief* t : object().getComponentsInChildren<game::thief>()) t->object().setActive(false);
        show(thief, false);
        show(badge, true);
        show(thiefcounter, false);
    }
}

// Arrested criminals are kinematic and have left the group for a stack, so in play this adds nothing
// and the group clears once none of its criminals is left active under it.
void thiefcount::thiefup() {
    thiefdead += donecriminals();
    const bool cleared = thiefdead >= thiefcounti;
    showcount(cleared);
    if (cleared) {
        if (SATRS* s = stars(engine())) s->maingo();
        if (engine::SceneObject* officer = engine().findWithTag("police"))
            if (auto* alarm = officer->getComponent<DistrictAlarm>()) alarm->groupcleared();
    }
}

void thiefcount::thiefup1() {
    thiefcounti = activecriminals();
    thiefdead = donecriminals();
    const bool cleared = thiefdead >= thiefcounti;
    showcount(cleared);
    if (cleared)
        if (SATRS* s = stars(engine())) {
            // starstay takes no argument, so the place is handed over beforehand.
            s->starpos = object().position() + kStayStarOffset;
            s->starstay();
        }
    // One second is also the delay in thief between the fall and the lift, so criminals that have
    // left the group by then drop out of thiefcounti.
    invoke("upthief", 1.0f);
}

// Changes the number only, not the sign. Once all have left it is 0, and the next thiefup clears
// the group with 0 >= 0.
void thiefcount::upthief() { thiefcounti = activecriminals(); }

int thiefcount::activecriminals() const {
    return static_cast<int>(object().getComponentsInChildren<game::thief>().size());
}

// A dead criminal without a Rigidbody counts as done; one whose body is kinematic does not.
int thiefcount::donecriminals() const {
    int done = 0;
    for (game::thief* t : object().getComponentsInChildren<game::thief>()) {
        auto* body = t->getComponent<engine::Rigidbody>();
        if (t->dead && !(body && body->isKinematic)) ++done;
    }
    return done;
}

void thiefcount::showcount(bool cleared) {
    // Adds newcomers once each and keeps those that have left: after 2 of 5 are carried off, the
    // sign reads 2/5 although only 3 are still under the group.
    for (game::thief* t : object().getComponentsInChildren<game::thief>())
        if (std::find(members_.begin(), members_.end(), t) == members_.end()) members_.emplace_back(t);
    int arrested = 0, total = 0;
    for (game::thief* t : members_) {
        // One put away unarrested (a cleared group kept from an earlier start) is no longer counted.
        if (!t || !(t->dead || t->object().activeInHierarchy())) continue;
        ++total;
        if (t->dead) ++arrested;
    }
    if (thiefcounter) thiefcounter->setText(std::to_string(arrested) + "/" + std::to_string(total));
    show(thief, !cleared);
    show(thiefcounter, !cleared);
    show(badge, cleared);
}

}  // namespace game
