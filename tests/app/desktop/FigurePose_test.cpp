// Procedural poses: which state names give which pose, how limbs are found, and how they swing.
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "app/desktop/draw/FigurePose.hpp"
#include "tests/app/desktop/DesktopFixture.hpp"

namespace desktop {
namespace {

// Follows a figure's pose from animation state to geometry. poseFromState turns a state name and a
// time into a FigurePose, limbSwing gives the angle of one limb in that pose, and figureAdjustment
// gives the matrix that moves the whole body. limbOf works apart from these, sorting scene objects
// into limbs, and needs real objects from the desktop fixture.
TEST(FigurePose, StateNamesPickThePose) {
    struct Case {
        const char* state;
        FigurePose::Gait gait;
        bool carrying, aiming, striking, fallen;
    };
    using G = FigurePose::Gait;
    // Case does not matter (Run), and one name can set both parts: carryrun gives the Run gait and
    // the carrying flag. A name with no known part, such as prison, falls back to standing with no
    // flags.
    const Case cases[] = {
        {"idle", G::Stand, false, false, false, false},    {"walk", G::Walk, false, false, false, false},
        {"Run", G::Run, false, false, false, false},       {"carryidle", G::Stand, true, false, false, false},
        {"carryrun", G::Run, true, false, false, false},   {"aimrun", G::Run, false, true, false, false},
        {"baton", G::Stand, false, false, true, false},    {"die", G::Stand, false, false, false, true},
        {"caught", G::Stand, false, false, false, true},   {"prison", G::Stand, false, false, false, false},
    };
    for (const Case& c : cases) {
        FigurePose p = poseFromState(c.state, 0.3);
        EXPECT_EQ(p.gait, c.gait) << c.state;
        EXPECT_EQ(p.carrying, c.carrying) << c.state;
        EXPECT_EQ(p.aiming, c.aiming) << c.state;
        EXPECT_EQ(p.striking, c.striking) << c.state;
        EXPECT_EQ(p.fallen, c.fallen) << c.state;
    }
}

class LimbTest : public testing::DesktopTest {};

TEST_F(LimbTest, LimbsAreFoundByNameAndSide) {
    engine::SceneObject& body = scene().createObject("Officer");
    struct Case {
        const char* name;
        float x;
        Limb limb;
    };
    // A side in the name wins over position: ArmL at x 0.3 is still left. Without one, the sign of
    // local x decides, so Leg at 0.2 is right and at -0.2 is left. Body is no limb at any x.
    const Case cases[] = {
        {"ArmL", 0.3f, Limb::LeftArm},      {"RightArm", -0.3f, Limb::RightArm}, {"leg_l", 0.2f, Limb::LeftLeg},
        {"Leg", 0.2f, Limb::RightLeg},      {"Leg", -0.2f, Limb::LeftLeg},       {"Head", 0.0f, Limb::None},
        {"HandR", 0.0f, Limb::RightArm},    {"Body", -0.3f, Limb::None},
    };
    for (const Case& c : cases) {
        engine::SceneObject& o = scene().createObject(c.name, &body);
        o.setLocalPosition({c.x, 1.0f, 0.0f});
        EXPECT_EQ(limbOf(o), c.limb) << c.name << " at x " << c.x;
    }
}

TEST(FigurePose, WalkingSwingsOppositeLimbsTogetherAndStandingLegsStill) {
    FigurePose walk = poseFromState("walk", 0.15);
    float leftLeg = limbSwing(walk, Limb::LeftLeg);
    // A clear swing is required first; with a zero angle the two mirrored comparisons below would
    // pass without any movement.
    EXPECT_GT(std::abs(leftLeg), 10.0f);
    EXPECT_FLOAT_EQ(limbSwing(walk, Limb::RightLeg), -leftLeg);
    EXPECT_FLOAT_EQ(limbSwing(walk, Limb::RightArm), leftLeg);
    EXPECT_GT(std::abs(limbSwing(poseFromState("run", 0.1), Limb::LeftLeg)), std::abs(limbSwing(poseFromState("walk", 0.1), Limb::LeftLeg)));
    EXPECT_EQ(limbSwing(poseFromState("idle", 0.15), Limb::LeftLeg), 0.0f);
    // Carrying holds both arms up whatever the legs do.
    FigurePose carry = poseFromState("carryrun", 0.15);
    EXPECT_LT(limbSwing(carry, Limb::LeftArm), -120.0f);
    EXPECT_LT(limbSwing(carry, Limb::RightArm), -120.0f);
    EXPECT_NE(limbSwing(carry, Limb::LeftLeg), 0.0f);
}

TEST(FigurePose, AFallenFigureLiesFlat) {
    glm::mat4 m = figureAdjustment(poseFromState("die", 0.5), 1.8f);
    // With w at 0 the matrix's translation drops out, leaving only how the up axis is turned. The
    // lift is read separately from the translation column.
    glm::vec3 up = glm::vec3(m * glm::vec4(0, 1, 0, 0));
    EXPECT_NEAR(up.y, 0.0f, 1e-5f) << "the body's up axis lies along the ground";
    EXPECT_GT(m[3].y, 0.0f) << "lifted so it lies on the ground, not through it";
    EXPECT_EQ(limbSwing(poseFromState("die", 0.5), Limb::LeftLeg), 0.0f);
}

}  // namespace
}  // namespace desktop
