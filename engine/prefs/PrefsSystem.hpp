// Puts the preference store into the frame: components find it as a service, and what a frame saved is
// committed at the end of that frame.
#pragma once

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/prefs/Prefs.hpp"

namespace engine {

class PrefsSystem : public EngineSystem {
public:
    FrameSlot slot() const override { return FrameSlot::Store; }
    explicit PrefsSystem(std::unique_ptr<Prefs> prefs) : prefs_(std::move(prefs)) {}
    ~PrefsSystem() override { prefs_->commit(); }

    Prefs& prefs() { return *prefs_; }
    void endOfFrame() override { prefs_->commit(); }

private:
    std::unique_ptr<Prefs> prefs_;
};

// Owns the store in the engine and provides both the system and `Prefs` itself as services.
inline Prefs& installPrefs(Engine& engine, std::unique_ptr<Prefs> prefs) {
    auto& system = engine.own(std::make_unique<PrefsSystem>(std::move(prefs)));
    engine.provide<Prefs>(&system.prefs());
    return system.prefs();
}

}  // namespace engine
