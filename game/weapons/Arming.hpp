// Arming the officer with the weapon a shop sells: the saved selection ("gunpick") and the one held
// flag that follows from it. Both shop panels and the special-items panel go through here.
#pragma once

#include "game/state/LevelLoader.hpp"

namespace game {

class policemain;

// Sets the held flag of the weapon whose selection is `pick` and clears those of the other ten shop
// and special weapons (a granted minigun is no selection and keeps its flag); hides the katana.
void arm(policemain& officer, int pick);
// Saves `pick` under "gunpick" in `record`, then arms the officer with it (when there is one).
void select(LevelLoader& record, policemain* officer, int pick);
// Clears all eleven held flags of the shop and special weapons.
void disarm(policemain& officer);
// An interstitial under `placement`, as every shop tap ends.
void interstitial(const char* placement);

}  // namespace game
