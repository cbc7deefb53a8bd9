// The follow camera on the main camera: follows the officer from a fixed offset, sits behind whichever
// vehicle he drives, flies to the city and district views when asked, makes buildings between itself
// and the officer see-through, punches the field of view on hits and tilts while he shoots sideways.
// Other components drive it by setting its public flags and targets.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class ParticleEffect;
class SceneObject;
}  // namespace engine

namespace game {

class cameramovement : public engine::Component {
public:
    // ---- Designer values and references ----------------------------------------------------------
    engine::Ref<engine::SceneObject> target;   // the officer; how many components find him
    engine::Ref<engine::SceneObject> target1;  // the selected police car (set by the officer at start-up)
    engine::Ref<engine::SceneObject> target2;  // boat
    engine::Ref<engine::SceneObject> target3;  // jet ski
    engine::Ref<engine::SceneObject> target4;  // first helicopter
    engine::Ref<engine::SceneObject> target5;  // second helicopter
    engine::Ref<engine::SceneObject> target6;  // plane
    engine::Vec3 caroffset{0.0f, 12.0f, -10.0f};  // units: base offset from a vehicle
    engine::Ref<engine::ParticleEffect> rain;  // carried with the camera, kept at its start height
    engine::Ref<engine::SceneObject> stargo1;  // not used here

    // ---- Vehicle modes: set by VehicleMode::board and leave only -----------------------------------
    bool drive() const { return drive_; }
    bool driveboat() const { return driveboat_; }
    bool drivejetski() const { return drivejetski_; }
    bool flyheli() const { return flyheli_; }
    bool flyheli1() const { return flyheli1_; }
    bool flyplane() const { return flyplane_; }

    // ---- Mode flags, set by the alarms ---------------------------------------------------------------
    bool camout = false;       // city overview
    bool extend1show = false;  // district views
    bool extend2show = false;
    bool extend3show = false;
    bool hit = false;          // asks for one field-of-view punch; cleared when it is over
    bool turnon = false;       // the officer shoots at an enemy to his right: tilt +10 degrees
    bool turnon1 = false;      // ... to his left: tilt -10 degrees

    // ---- State -------------------------------------------------------------------------------------
    engine::Vec3 offset;            // camera minus officer as the scene places them
    engine::Vec3 desiredposition;   // where the camera eases to this step
    bool fovon = false;             // the punch is on its way back
    float fov = 60.0f;              // degrees: the normal field of view, read at start-up
    engine::Ref<engine::SceneObject> building;  // the building currently see-through
    engine::Vec3 localrain;         // the rain's start position (its height is kept)
    engine::Vec3 camoutpos{0.0f, 79.0f, -97.0f};
    engine::Vec3 extpos{40.0f, 15.4f, -22.2f};
    engine::Vec3 ext1pos{-40.0f, 15.4f, -22.2f};
    engine::Vec3 ext2pos{70.22f, 15.4f, -59.18f};
    game::LevelLoader levelLoader{this};

    // Switches the camera's animation controller off (a delayed call after a camera animation).
    void offanim();

    void awake() override;
    void start() override;
    void fixedUpdate() override;

    static void describe(engine::TypeBuilder<cameramovement>& t);

private:
    friend class VehicleMode;

    void seethrough();
    void ease(const engine::Vec3& to, float rate, const engine::Vec3& angles);
    void restorebuilding();
    void punch();

    bool offsetTaken_ = false;
    bool drive_ = false, driveboat_ = false, drivejetski_ = false;
    bool flyheli_ = false, flyheli1_ = false, flyplane_ = false;
};

}  // namespace game
