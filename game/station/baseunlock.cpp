#include "game/station/baseunlock.hpp"

#include "game/common/Show.hpp"

namespace game {

void baseunlock::describe(engine::TypeBuilder<baseunlock>& t) {
    t.field("unlock", &baseunlock::unlock, {.unit = "station level value"})
        .field("items", &baseunlock::items)
        .field("unlock1", &baseunlock::unlock1)
        .field("unlock2", &baseunlock::unlock2);
}

void baseunlock::start() {
    // With both flags set both stations are tested, and either switches the objects on.
    if (!unlock1 && !unlock2) test(Key::baseunlock);
    if (unlock1) test(Key::baseunlock1);
    if (unlock2) test(Key::baseunlock2);
}

void baseunlock::test(Key key) {
    levelLoader.load(key);
    if (levelLoader.field(key) < unlock) return;
    for (engine::SceneObject* item : items) show(item, true);
}

}  // namespace game
