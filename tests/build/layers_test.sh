#!/usr/bin/env bash
# The layering every file keeps (see the README's layout): the engine sees no game or app code, the
# game no app code, the lowest game folder (game/common) no other game folder, components live in the
# engine or the game and never in the apps, and each game folder registers its own components only.
set -uo pipefail
root="$1"
cd "$root" || exit 1
failed=0
fail() { echo "$1"; failed=1; }

hits=$(grep -rEn '#include "(game|app)/' engine) && fail "the engine includes game or app code:
$hits"
hits=$(grep -rEn '#include "app/|#include <(SDL|GL/|imgui)' game) && fail "the game includes app code or the window libraries:
$hits"
hits=$(grep -rEn '#include "game/' game/common | grep -v '#include "game/common/') && fail "game/common includes another game folder:
$hits"
hits=$(grep -rEn 'public engine::Component|: public Component' app) && fail "a component lives in the app layer:
$hits"
for types in game/*/*Types.cpp; do
    folder=$(basename "$(dirname "$types")")
    hits=$(grep -En '#include "game/' "$types" | grep -v "#include \"game/$folder/") &&
        fail "$types registers components of another folder:
$hits"
done
[ "$failed" -eq 0 ] && echo "LAYERS-KEPT"
exit "$failed"
