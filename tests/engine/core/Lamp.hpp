// A role a component can take on, as the game's role interfaces are, and a component that takes it.
#pragma once

#include "engine/core/Component.hpp"

namespace engine::testing {

class Lamp {
public:
    virtual ~Lamp() = default;
    virtual void light() = 0;
};

class StreetLamp : public Component, public Lamp {
public:
    int lit = 0;
    void light() override { ++lit; }
};

}  // namespace engine::testing
