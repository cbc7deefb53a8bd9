// walk_to on a scene of the test's own: an officer that a thumb on the screen walks the way the game's
// joystick does (screen right is east, screen up is north), seen by a camera looking north.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "tests/app/sim/RunFixture.hpp"

namespace sim {
namespace {

// Walks its object along the drag from where the first finger went down, 4 units a second.
class ThumbWalker : public engine::Component {
public:
    void update() override {
        auto* input = engine().find<engine::Input>();
        if (!input || input->touchCount() == 0) return;
        const engine::Touch& t = input->touch(0);
        if (t.phase == engine::TouchPhase::Began) from_ = t.position;
        const engine::Vec2 drag = t.position - from_;
        if (t.phase == engine::TouchPhase::Ended || drag.sqrLength() < 1.0f) return;
        const engine::Vec2 d = drag.normalized() * (4.0f * time().deltaTime());
        object().setPosition(object().position() + engine::Vec3{d.x, 0.0f, d.y});
    }

private:
    engine::Vec2 from_;
};

constexpr const char* kScene = R"({
  "objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 15, -14], "rotation": [40, 0, 0],
     "components": [{"type": "Camera"}]},
    {"name": "Officer", "tag": "police", "components": [{"type": "ThumbWalker"}]},
    {"name": "Flag", "position": [-6, 0, 9]}
  ]
})";

class WalkTo : public testing::RunFixture {
protected:
    // Each run on a game of its own, as each precinct-sim run is. Without `walker` nothing moves the
    // officer; without `officer` nothing in the scene is tagged "police".
    Result walk(const std::string& script, double seconds, bool walker = true, bool officer = true) {
        game.reset();
        trace.str("");
        setup().engine().types().add<ThumbWalker>("ThumbWalker");
        std::string scene = kScene;
        auto cut = [&scene](const std::string& part) { scene.erase(scene.find(part), part.size()); };
        if (!walker) cut(R"({"type": "ThumbWalker"})");
        if (!officer) cut(R"("tag": "police", )");
        return run(sceneFile(scene), script, seconds);
    }
};

TEST_F(WalkTo, DragsTowardsTheGoalUntilTheOfficerIsThereThenLetsGo) {
    struct Case {
        const char* walkTo;  // the script's goal
        float x, z;          // where that is on the ground
    };
    const Case cases[] = {
        {"[8, 0, 0]", 8, 0}, {"[-8, 0, 0]", -8, 0}, {"[0, 0, 8]", 0, 8},
        {"[0, 0, -8]", 0, -8}, {"[5, 3, 5]", 5, 5},  // height does not count
        {"\"/Flag\"", -6, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.walkTo);
        Result r = walk(std::string("{\"walk_to\": ") + c.walkTo + ", \"radius\": 0.5, \"timeout\": 10}\n", 6.0);
        auto walks = r.ofType("walk_to");
        ASSERT_EQ(walks.size(), 1u) << r.text();
        EXPECT_EQ(walks[0]["result"], "arrived");
        EXPECT_LE(walks[0]["distance"].get<double>(), 0.5);
        // About as long as the straight way takes at 4 units a second: no detour, no overshoot.
        double straight = std::hypot(c.x, c.z) / 4.0;
        EXPECT_NEAR(walks[0]["seconds"].get<double>(), straight, 0.25);
        EXPECT_EQ(r.status, 0);
        // The finger is lifted: nothing walks the officer any more.
        auto* officer = game->engine().scene().findByPath("/Officer");
        EXPECT_LE(std::hypot(officer->position().x - c.x, officer->position().z - c.z), 0.5f);
        EXPECT_EQ(game->engine().find<engine::Input>()->touchCount(), 0);
    }
}

TEST_F(WalkTo, AWalkRightAfterAnotherGetsADragOfItsOwn) {
    // The second press comes while the first lift is still on its way to the game.
    Result r = walk("{\"walk_to\": [4, 0, 0], \"radius\": 0.5}\n{\"walk_to\": [4, 0, 5], \"radius\": 0.5}\n", 6.0);
    auto walks = r.ofType("walk_to");
    ASSERT_EQ(walks.size(), 2u) << r.text();
    EXPECT_EQ(walks[0]["result"], "arrived");
    EXPECT_EQ(walks[1]["result"], "arrived");
    EXPECT_NEAR(walks[1]["seconds"].get<double>(), 5.0 / 4.0, 0.25);
}

TEST_F(WalkTo, GoesRoundABuildingOnTheNavigationMesh) {
    // A wall 12 m wide between the officer and the goal: the straight way runs into it.
    game.reset();
    trace.str("");
    setup().engine().types().add<ThumbWalker>("ThumbWalker");
    options.print = {"/Officer.position"};
    options.printEvery = 0.05;
    Result r = run(sceneFile(R"({
      "settings": {"navigation": {"agentRadius": 0.4, "cellSize": 0.25}},
      "objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 15, -14], "rotation": [40, 0, 0],
         "components": [{"type": "Camera"}]},
        {"name": "Ground", "components": [{"type": "NavSurface", "size": [40, 0, 40]}]},
        {"name": "Wall", "position": [0, 0, 4], "components": [{"type": "NavObstacle", "size": [12, 3, 1]}]},
        {"name": "Officer", "tag": "police", "components": [{"type": "ThumbWalker"}]}
      ]})"),
                   "{\"walk_to\": [0, 0, 8], \"radius\": 0.5, \"timeout\": 20}\n", 8.0);
    auto walks = r.ofType("walk_to");
    ASSERT_EQ(walks.size(), 1u) << r.text();
    EXPECT_EQ(walks[0]["result"], "arrived");
    // Round either end of the wall: well over the 8 m straight line, and never inside the wall.
    EXPECT_GT(walks[0]["seconds"].get<double>(), 14.0 / 4.0);
    for (const auto& l : r.ofType("field")) {
        const float x = l["value"][0], z = l["value"][2];
        EXPECT_FALSE(std::abs(x) < 6.0f && std::abs(z - 4.0f) < 0.5f) << "in the wall at " << l["value"];
    }
}

TEST_F(WalkTo, GivesUpAtTheTimeOutAndTheLinesAfterItComeFromItsEndOrTheirOwnTime) {
    // Nothing walks this officer: the walk can only time out.
    Result r = walk(
        "{\"walk_to\": [10, 0, 0], \"timeout\": 2}\n"
        "{\"at\": 1, \"print\": \"/Camera#Camera.fieldOfView\"}\n"
        "{\"wait\": 0.5}\n"
        "{\"print\": \"/Camera.position\"}\n"
        "{\"at\": 3, \"print\": \"/Camera.rotation\"}\n",
        4.0, false);
    auto walks = r.ofType("walk_to");
    ASSERT_EQ(walks.size(), 1u) << r.text();
    EXPECT_EQ(walks[0]["result"], "timeout");
    EXPECT_NEAR(walks[0]["seconds"].get<double>(), 2.0, 0.02);
    EXPECT_FLOAT_EQ(walks[0]["distance"].get<float>(), 10.0f) << "the distance left";
    auto prints = r.ofType("field");
    ASSERT_EQ(prints.size(), 3u) << r.text();
    EXPECT_NEAR(prints[0]["time"].get<double>(), 2.0, 0.02) << "its time came during the walk: done as it ends";
    EXPECT_NEAR(prints[1]["time"].get<double>(), 2.5, 0.02) << "the wait counts from the end of the walk";
    EXPECT_NEAR(prints[2]["time"].get<double>(), 3.0, 0.02) << "\"at\" is the time since the run started";
    EXPECT_NE(r.text().find("script line 2: its \\\"at\\\" 1.0 s passed during the walk_to before it"), std::string::npos)
        << r.text();
    EXPECT_EQ(r.status, 0) << "a time-out is a result, not an error";
}

TEST_F(WalkTo, AnOfficerAlreadyThereHasArrivedAtOnce) {
    Result r = walk("{\"walk_to\": [0.3, 0, 0.3], \"radius\": 1}\n{\"print\": \"/Camera#Camera.fieldOfView\"}\n", 1.0);
    auto walks = r.ofType("walk_to");
    ASSERT_EQ(walks.size(), 1u);
    EXPECT_EQ(walks[0]["result"], "arrived");
    EXPECT_DOUBLE_EQ(walks[0]["seconds"].get<double>(), 0.0);
    EXPECT_DOUBLE_EQ(r.ofType("field").at(0)["time"].get<double>(), 0.0);
}

TEST_F(WalkTo, NobodyToWalkOrNowhereToGoIsAnError) {
    struct Case {
        const char* script;
        bool officer;  // the scene has an object tagged "police"
        const char* says;
    };
    const Case cases[] = {
        {"{\"walk_to\": \"/Nowhere\"}", true, "walk_to /Nowhere: no such object"},
        {"{\"walk_to\": [1, 0, 1]}", false, "no active object tagged \\\"police\\\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Result r = walk(std::string(c.script) + "\n", 0.5, true, c.officer);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.ofType("walk_to").empty());
        EXPECT_NE(r.text().find(c.says), std::string::npos) << r.text();
    }
}

}  // namespace
}  // namespace sim
