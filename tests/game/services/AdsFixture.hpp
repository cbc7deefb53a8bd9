// A small game for the ad and analytics tests, and the base of the other game fixtures: the engine's
// modules and the game's types as the game installs them, on a fixed clock with an in-memory store, the
// scripted ad service, the analytics recorders and the real services settings, plus helpers to build
// scenes by build index in code.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/Animator.hpp"
#include "engine/core/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsSystem.hpp"
#include "engine/services/LoggingWebOpener.hpp"
#include "engine/services/RecordingEventAnalytics.hpp"
#include "engine/services/RecordingRevenueAnalytics.hpp"
#include "engine/services/ScriptedAdService.hpp"
#include "engine/services/ServiceConfig.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiRect.hpp"
#include "engine/setup/Modules.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/GameTypes.hpp"
#include "game/services/InterstitialManager.hpp"
#include "game/services/RewardVideoManager.hpp"
#include "game/services/adAnnounce.hpp"

namespace game::testing {

using engine::AdFormat;
using Outcome = engine::ScriptedAdService::ShowOutcome;

class AdsFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;  // 50 frames per second: one fixed step per frame

    AdsFixture() {
        content.root = PRECINCT_CONTENT_DIR;
        config = engine::ServiceConfig::load(content.config() / engine::ServiceConfig::kFileName);
        engine::installModules(engine, content);
        game::registerGameTypes(engine.types());
        prefs = &engine::installPrefs(engine, engine::Prefs::inMemory());
        ads = &own<engine::ScriptedAdService, engine::AdService>(std::make_unique<engine::ScriptedAdService>(engine.mainThread()));
        analytics = &own<engine::RecordingEventAnalytics, engine::EventAnalytics>(std::make_unique<engine::RecordingEventAnalytics>());
        revenue = &own<engine::RecordingRevenueAnalytics, engine::RevenueAnalytics>(
            std::make_unique<engine::RecordingRevenueAnalytics>(engine.mainThread()));
        web = &own<engine::LoggingWebOpener, engine::WebOpener>(std::make_unique<engine::LoggingWebOpener>(config.privacyPolicyUrl));
        engine.provide<engine::ServiceConfig>(&config);
        engine.scenes().setBuilder([this](engine::Engine& e, int index) {
            auto scene = std::make_unique<engine::Scene>(e, "scene" + std::to_string(index), index);
            scene->beginBuilding();
            auto it = sceneContent.find(index);
            if (it != sceneContent.end()) it->second(*scene);
            return scene;
        });
    }

    // Loads a scene built by sceneContent[index], at once (between frames).
    void load(int index) { engine.scenes().load(index); }

    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    // Frames of kDt until the game clock has moved on by `seconds` (rounded to whole frames).
    void run(double seconds) { frames(static_cast<int>(seconds / kDt + 0.5)); }
    double now() { return engine.time().time(); }

    template <class T>
    T& add(engine::SceneObject& object) {
        return static_cast<T&>(object.attach(engine.types().find<T>()->create()));
    }
    // A UI element below parent (a Canvas, or an element under one).
    engine::SceneObject& uiObject(engine::Scene& scene, engine::SceneObject* parent, const std::string& name) {
        engine::SceneObject& o = scene.createObject(name, parent);
        add<engine::UiRect>(o);
        return o;
    }
    engine::SceneObject& canvas(engine::Scene& scene, engine::SceneObject* parent, const std::string& name) {
        engine::SceneObject& o = scene.createObject(name, parent);
        add<engine::Canvas>(o);
        return o;
    }
    engine::Text& label(engine::Scene& scene, engine::SceneObject& parent, const std::string& name) {
        return add<engine::Text>(uiObject(scene, &parent, name));
    }

    // The start scene's two managers with the interstitial overlays below theirs, into a building scene:
    // /Ads (InterstitialManager) > Overlay (Canvas, adAnnounce) > Warning > Timer, Countdown > Label;
    // /Ads > Mcanim (Animator); /Videos (RewardVideoManager).
    void addManagers(engine::Scene& s) {
        engine::SceneObject& root = s.createObject("Ads");
        auto& manager = add<InterstitialManager>(root);
        engine::SceneObject& overlay = canvas(s, &root, "Overlay");
        auto& announce = add<adAnnounce>(overlay);
        engine::SceneObject& warning = uiObject(s, &overlay, "Warning");
        announce.timer = &label(s, warning, "Timer");
        warning.setActive(false);
        engine::SceneObject& countdown = uiObject(s, &overlay, "Countdown");
        label(s, countdown, "Label");
        countdown.setActive(false);
        engine::SceneObject& mcanim = s.createObject("Mcanim", &root);
        add<engine::Animator>(mcanim).controller = "ads_mcanim";
        mcanim.setActive(false);
        manager.adAnnounce = &announce;
        manager.mcanim = &mcanim;
        add<RewardVideoManager>(s.createObject("Videos"));
    }
    // Loads scene 0 with the managers and runs their first frame.
    void startManagers() {
        sceneContent[0] = [this](engine::Scene& s) { addManagers(s); };
        load(0);
        frames(1);
    }
    InterstitialManager& interstitials() { return *InterstitialManager::Instance; }
    RewardVideoManager& videos() { return *RewardVideoManager::Instance; }
    engine::SceneObject& overlayChild(std::size_t i) { return *interstitials().adAnnounce->object().child(i); }
    std::string overlayLabel(std::size_t i) {
        return overlayChild(i).getComponentInChildren<engine::Text>(true)->text();
    }

    // Reports named `name`, in order.
    std::vector<engine::RecordingEventAnalytics::Report> reports(const std::string& name) const {
        std::vector<engine::RecordingEventAnalytics::Report> out;
        for (const auto& r : analytics->reports())
            if (r.name == name) out.push_back(r);
        return out;
    }
    static std::string param(const engine::OrderedDict& d, const std::string& key) {
        const auto* v = d.find(key);
        if (!v) return "<missing>";
        if (const auto* s = std::get_if<std::string>(v)) return *s;
        return std::to_string(std::get<int>(*v));
    }
    static std::vector<std::string> keys(const engine::OrderedDict& d) {
        std::vector<std::string> out;
        for (const auto& [k, v] : d) out.push_back(k);
        return out;
    }

    std::string interstitialUnit() const { return config.interstitialAdUnitId; }
    std::string rewardedUnit() const { return config.rewardedAdUnitId; }

    engine::LogCapture logs;  // first in, last out: sees every line, teardown included
    engine::Content content;
    engine::ServiceConfig config;  // outlives the engine, which hands it out as a service
    engine::Engine engine{11};
    engine::Prefs* prefs = nullptr;
    engine::ScriptedAdService* ads = nullptr;
    engine::RecordingEventAnalytics* analytics = nullptr;
    engine::RecordingRevenueAnalytics* revenue = nullptr;
    engine::LoggingWebOpener* web = nullptr;
    std::map<int, std::function<void(engine::Scene&)>> sceneContent;

private:
    // The engine owns the services, so they outlive every scene and component.
    template <class T, class Interface>
    T& own(std::unique_ptr<T> service) {
        T& ref = engine.own(std::move(service));
        engine.provide<Interface>(&ref);
        return ref;
    }
};

}  // namespace game::testing
