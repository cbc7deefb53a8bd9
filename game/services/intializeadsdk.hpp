// Starts the ad service with the configured SDK key and asks for the player's consent once: the consent
// panel shows only until the player accepts it, and on later starts the saved consent is passed on
// before the service starts.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/services/Subscription.hpp"
#include "game/state/LevelLoader.hpp"

namespace game {

class intializeadsdk : public engine::Component {
public:
    // Designer values.
    engine::Ref<engine::SceneObject> ggdr;  // the consent panel: accept → setconsent, privacy → terms

    LevelLoader levelLoader{this};

    // The accept button: tells the service the player consents, hides the panel and saves "gdrp" = 1.
    void setconsent();
    // The privacy button: opens the configured privacy-policy page, and nothing else.
    void terms();

    // Hands over the SDK key and any saved consent, shows the panel while "gdrp" is 0, starts the
    // service; once it is up, tells it the player is not age-restricted.
    void awake() override;
    void onDestroy() override;

    static void describe(engine::TypeBuilder<intializeadsdk>& t);

private:
    engine::Subscription initialized_;
};

}  // namespace game
