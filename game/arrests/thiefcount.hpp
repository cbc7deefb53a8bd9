// A group of criminals: the parent object of several `thief` objects. Shows how many of them are done
// against how many there are, and turns into a badge with stars once all are; a group marked `save`
// stays cleared on later starts once the star level is above 1.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class thief;

class thiefcount : public engine::Component {
public:
    // ---- Designer values -------------------------------------------------------------------------
    engine::Ref<engine::Image> thief;        // the group's criminal icon, shown while some are left
    engine::Ref<engine::Image> badge;        // the cleared badge
    engine::Ref<engine::Text> thiefcounter;  // "arrested/total"
    bool save = false;                     // stays cleared once "starLevel" is above 1

    // ---- State -------------------------------------------------------------------------------------
    int thiefcounti = 0;  // criminals counted
    int thiefdead = 0;    // criminals counted as done
    game::LevelLoader levelLoader{this};

    // Adds the done criminals to thiefdead and shows the count; with all done shows the badge and
    // the camera's stars (SATRS.maingo).
    void thiefup();
    // Recounts both from scratch and shows them; with all done leaves a pool star over the group
    // (SATRS.starstay). Either way upthief follows in 1 s.
    void thiefup1();
    // Recounts the group's active criminals into thiefcounti.
    void upthief();

    void start() override;

    static void describe(engine::TypeBuilder<thiefcount>& t);

private:
    int activecriminals() const;
    int donecriminals() const;
    void showcount(bool cleared);

    // The sign reads the group's arrested criminals against all it has had. The counts above follow
    // the group's recount rules, under which the arrested leave the group and would never show.
    std::vector<engine::Ref<game::thief>> members_;
};

}  // namespace game
