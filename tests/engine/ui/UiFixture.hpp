// An engine with input and the UI installed, a portrait screen, and helpers that build canvases and
// elements in code and touch the screen through the real frame loop.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/Screen.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiRect.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine::testing {

// The engine and helpers; a plain class so that a table of cases can build a fresh one per case.
class UiWorld {
public:
    Scene& scene() { return engine.scene(); }

    Canvas& makeCanvas(const std::string& name, int sortOrder = 0) {
        Canvas& c = scene().createObject(name).addComponent<Canvas>();
        c.sortOrder = sortOrder;
        return c;
    }
    // A centred element of the given size at an offset from its parent's centre, in canvas units.
    UiRect& makeRect(SceneObject& parent, const std::string& name, Vec2 offset = {}, Vec2 size = {100, 100}) {
        UiRect& r = scene().createObject(name, &parent).addComponent<UiRect>();
        r.anchoredPosition = offset;
        r.sizeDelta = size;
        return r;
    }
    template <class T> T& makeElement(SceneObject& parent, const std::string& name, Vec2 offset = {}, Vec2 size = {100, 100}) {
        return makeRect(parent, name, offset, size).object().addComponent<T>();
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(0.02f);
    }
    // Down on one frame, up on the next; the frame after, the finger is gone.
    void tap(Vec2 at, int finger = 0) { drag(at, at, finger); }
    void drag(Vec2 from, Vec2 to, int finger = 0) {
        input.pointerDown(finger, from);
        frames();
        input.pointerUp(finger, to);
        frames();
    }

    Engine engine;
    UiSystem& ui = installUi(engine);
    Input& input = engine.get<Input>();
    Screen& screen = engine.get<Screen>();
};

class UiTest : public ::testing::Test, public UiWorld {};

}  // namespace engine::testing
