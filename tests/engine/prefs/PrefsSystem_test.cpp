/*
 * Runs one frame with a component that saves through the installed store; the test never calls
 * commit, so a clean store afterwards shows that the frame did.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PrefsSystem.hpp"

namespace engine {
namespace {

class Saver : public Component {
public:
    // Nothing is stored yet, so the fallback 100 applies and one update stores 101.
    void update() override { engine().get<Prefs>().set("money", engine().get<Prefs>().get("money", 100) + 1); }
};

TEST(PrefsSystem, WhatAFrameSavesIsCommittedAtItsEnd) {
    Engine engine;
    Prefs& prefs = installPrefs(engine, Prefs::inMemory());
    engine.scene().createObject("S").addComponent<Saver>();
    engine.frame(0.02f);
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(prefs.get("money"), 101);
    EXPECT_EQ(&engine.get<Prefs>(), &prefs);
}

}  // namespace
}  // namespace engine
