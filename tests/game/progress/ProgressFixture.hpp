// The arrests' small city with the tutorial on top: the prompt controller (content/animators/
// tutprompts) and its panels under the main camera with the tutorial prompts, whose targets are a
// welcome card, a station marker with an off-screen indicator and the first-arrest marker; the
// officer reports the stages. Rank rises go through the officer's real rank bar.
#pragma once

#include <string>

#include "game/common/Drivable.hpp"
#include "game/progress/tut.hpp"
#include "game/services/reportevent.hpp"
#include "tests/game/arrests/ArrestsFixture.hpp"

namespace game::testing {

// The police car's own component as far as the tutorial sees it: a vehicle with a guide arrow.
struct GuidedCar : engine::Component, Drivable {
    engine::Ref<engine::SceneObject> arrow;
    void getout() override {}
    std::array<engine::Ref<engine::SceneObject>, 2> frontWheels() const override { return {}; }
    engine::SceneObject* guidearrow() const override { return arrow; }
};

class ProgressFixture : public ArrestsFixture {
protected:
    static constexpr const char* kPrompts[] = {"tut1", "tut2", "tut3", "tut4", "tut5", "tut6", "tut7", "tut77", "tut8", "tut9"};

    ProgressFixture() {
        // Away from the station, which is at the world origin.
        officerStart = {0.0f, 0.0f, -20.0f};
        sceneContent[1] = [this](engine::Scene& s) {
            buildCity(s);
            buildArrests(s);
            buildTutorial(s);
            if (extra) extra(s);
        };
    }

    void buildTutorial(engine::Scene& s) {
        engine::SceneObject& cam = camera->object();
        engine::SceneObject& panels = canvas(s, &cam, "Prompts");
        for (const char* name : kPrompts) {
            std::string panel = name;
            panel[0] = 'T';
            uiObject(s, &panels, panel);
        }
        prompts = &add<engine::Animator>(cam);
        prompts->controller = "tutprompts";
        prompts->setEnabled(false);  // asleep until a prompt wakes it, as in the city
        tutorial = &add<tut>(cam);
        welcome = &s.createObject("Welcome");
        stationMarker = &s.createObject("StationMarker");
        stationMarker->setPosition({0.0f, 0.0f, -30.0f});
        stationIndicator = &add<engine::OffscreenIndicator>(*stationMarker);
        stationIndicator->setEnabled(false);
        marker = &s.createObject("FirstArrestMarker");
        marker->setActive(false);
        tutorial->target = {welcome, stationMarker, marker};
        reporter = &add<reportevent>(officer->object());

        engine::SceneObject& carArrow = s.createObject("CarArrow", &car(0));
        carArrow.setActive(false);
        car(0).addComponent<GuidedCar>().arrow = &carArrow;
    }

    // The prompt panel of `trigger` ("tut2" -> Prompts/Tut2) is on screen.
    bool promptShown(const std::string& trigger) const {
        std::string panel = trigger;
        panel[0] = 'T';
        const engine::SceneObject* o = camera->object().find("Prompts/" + panel);
        return o && o->activeInHierarchy();
    }
    // The panels on screen, for messages.
    std::string promptsShown() const {
        std::string out;
        for (const char* name : kPrompts)
            if (promptShown(name)) out += std::string(out.empty() ? "" : " ") + name;
        return out.empty() ? "none" : out;
    }
    // The rank bar fills by a whole bar and the rank rises (the bar moves half a bar a second).
    void rise() {
        officer->ranks += 1.0f;
        run(2.1);
    }
    int saved(const char* key) const { return prefs->get(key, -999); }
    int finished(const std::string& stage) const {
        int n = 0;
        for (const auto& r : reports("level_finish")) n += param(r.parameters, "level_name") == stage;
        return n;
    }

    engine::Animator* prompts = nullptr;
    tut* tutorial = nullptr;
    engine::SceneObject* welcome = nullptr;
    engine::SceneObject* stationMarker = nullptr;
    engine::OffscreenIndicator* stationIndicator = nullptr;
    engine::SceneObject* marker = nullptr;
    reportevent* reporter = nullptr;
};

}  // namespace game::testing
