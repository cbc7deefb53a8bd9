// The officer's weapons: which one he holds (from the saved selection, a reward, the shop) and
// putting it away when a fight ends. The fight itself joins here.
#pragma once

namespace game {

class policemain;

class OfficerWeapons {
public:
    explicit OfficerWeapons(policemain& officer) : officer_(officer) {}

    // Held flags from the saved "gunpick": one of the six shop weapons; other values leave them.
    void activechecks();
    // Stops fighting: the held weapon's fire stops and its object is hidden, no enemy is taken, and
    // the follow camera stops tilting.
    void enemyexit();
    // The katana reward: stops fighting, then the katana is the held weapon. A granted minigun keeps
    // its priority over it.
    void katanaclaim();

private:
    policemain& officer_;
};

}  // namespace game
