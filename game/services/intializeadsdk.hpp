// Starts the ad service with the configured SDK key and asks for the player's consent: the consent
// panel shows on a first run until the player accepts or declines, the settings entry shows it again
// to change the choice, and on later starts the saved choice is passed on before the service starts.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/services/Subscription.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Text;
}

namespace game {

class intializeadsdk : public engine::Component {
public:
    // "gdrp": the saved answer. 0 never asked, 1 accepted (as it always was), 2 declined.
    static constexpr int kNotAsked = 0;
    static constexpr int kAccepted = 1;
    static constexpr int kDeclined = 2;

    // Designer values.
    engine::Ref<engine::SceneObject> ggdr;  // the consent panel: accept → setconsent, decline → decline,
                                            // privacy → terms
    engine::Ref<engine::Text> status;       // optional, in the panel: the choice in force, when there is one

    LevelLoader levelLoader{this};
    int consent = kNotAsked;  // the saved answer, as the service was told

    // The accept button: tells the service the player consents, hides the panel and saves "gdrp" = 1.
    void setconsent();
    // The decline button: no personalised ads (the game plays the same), hides the panel and saves
    // "gdrp" = 2, so the player is not asked again.
    void decline();
    // The settings entry: shows the panel again with the choice in force, to change it.
    void showconsent();
    // The privacy button: opens the configured privacy-policy page, and nothing else.
    void terms();
    // Developer tool: the player has never answered (the service is told no consent); asks again now.
    void forget();

    // Hands over the SDK key, the saved choice and the age flag, shows the panel while nothing was
    // chosen, then starts the service; once it is up, tells it again that the player is not
    // age-restricted.
    void awake() override;
    void onDestroy() override;

    static void describe(engine::TypeBuilder<intializeadsdk>& t);

private:
    void choose(int answer);
    void showStatus();
    engine::Subscription initialized_;
};

}  // namespace game
