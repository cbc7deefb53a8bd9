// What the officer does when he runs into something: a criminal is arrested (or the stack is full), a
// money pickup pays 15, a tutorial barrier shows its hint. The fights with rioters and gang members
// join here.
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class policemain;

class OfficerContacts {
public:
    explicit OfficerContacts(policemain& officer) : officer_(officer) {}

    // A physical contact beginning with `other`.
    void touched(engine::SceneObject& other);

private:
    void arrest(engine::SceneObject& criminal);
    void stackfull(engine::SceneObject& criminal);
    void showtool();

    policemain& officer_;
};

}  // namespace game
