// The renderer's camera and the engine's Camera must agree on where a point is on screen: the UI's
// touches are decided by the engine, the pictures by the renderer.
#include <gtest/gtest.h>

#include "app/desktop/draw/CameraView.hpp"
#include "engine/render/Camera.hpp"
#include "tests/app/desktop/DesktopFixture.hpp"

namespace desktop {
namespace {

class CameraViewTest : public testing::DesktopTest {};

TEST_F(CameraViewTest, ProjectsLikeTheEngineCamera) {
    engine::SceneObject& o = scene().createObject("Main Camera");
    o.setTag("MainCamera");
    o.setPosition({3, 12, -10});
    o.setEulerAngles({35, 20, 0});
    auto& camera = o.addComponent<engine::Camera>();
    camera.fieldOfView = 50;
    const engine::Screen screen{540, 960};
    CameraView view(o.position(), o.rotation(), {camera.fieldOfView, camera.nearClip, camera.farClip}, screen.width,
                    screen.height);

    for (engine::Vec3 p : {engine::Vec3{0, 0, 0}, engine::Vec3{8, 1, 5}, engine::Vec3{-6, 3, 12}, engine::Vec3{3, 0, -30}}) {
        engine::Vec3 expected = camera.worldToScreen(p, screen);  // origin bottom-left
        ScreenPoint got = view.toScreen(toGlm(p));                 // origin top-left
        EXPECT_NEAR(got.depth, expected.z, 1e-3f);
        if (expected.z <= 0) continue;  // behind the camera only the side matters
        EXPECT_NEAR(got.position.x, expected.x, 0.05f);
        EXPECT_NEAR(got.position.y, screen.height - expected.y, 0.05f);
    }
}

TEST(CameraView, TheMirrorToOpenGlKeepsLeftLeftAndUpUp) {
    CameraView view({0, 0, 0}, engine::Quat::identity(), Lens{60, 0.3f, 100}, 500, 1000);
    ScreenPoint ahead = view.toScreen({0, 0, 10});
    EXPECT_NEAR(ahead.position.x, 250, 1e-3f);
    EXPECT_NEAR(ahead.position.y, 500, 1e-3f);
    ScreenPoint rightUp = view.toScreen({2, 2, 10});
    EXPECT_GT(rightUp.position.x, 250);
    EXPECT_LT(rightUp.position.y, 500);
    // In clip space the point ahead is inside the depth range: not culled by the near/far planes.
    glm::vec4 clip = view.viewProjection() * glm::vec4(0, 0, 10, 1);
    EXPECT_GT(clip.w, 0);
    EXPECT_LT(std::abs(clip.z / clip.w), 1.0f);
    EXPECT_LT(view.toScreen({0, 0, -5}).depth, 0);
}

}  // namespace
}  // namespace desktop
