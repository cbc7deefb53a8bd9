// What the officer does when he runs into something: a criminal is arrested (or the stack is full), a
// money pickup pays 15, a tutorial barrier shows its hint, a rioter takes his baton, a gang member
// his katana.
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class OfficerHealth;
class OfficerWeapons;
class policemain;

class OfficerContacts {
public:
    OfficerContacts(policemain& officer, OfficerWeapons& weapons, OfficerHealth& health)
        : officer_(officer), weapons_(weapons), health_(health) {}

    // A physical contact beginning with `other`.
    void touched(engine::SceneObject& other);
    // A physical contact that stays, each physics step.
    void touching(engine::SceneObject& other);

private:
    void arrest(engine::SceneObject& criminal);
    void stackfull(engine::SceneObject& criminal);
    void showtool();
    void riot(engine::SceneObject& rioter);

    policemain& officer_;
    OfficerWeapons& weapons_;
    OfficerHealth& health_;
};

}  // namespace game
