// The desktop renderer's cost per frame for a city of N drawn objects (boxes for buildings and cars,
// capsule-and-sphere figures, cylinders, see-through glass), drawn into an offscreen 540×960 target
// the size of the game's window. On llvmpipe under Xvfb this is what the CI machine and a player
// without a GPU get; 60 fps leaves 16.7 ms for the whole frame.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "app/desktop/Window.hpp"
#include "app/desktop/draw/CameraView.hpp"
#include "app/desktop/draw/SceneCollector.hpp"
#include "app/desktop/draw/SceneRenderer.hpp"
#include "app/desktop/gl/Gl.hpp"
#include "engine/animation/Animation.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Render.hpp"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// One GL context and offscreen target for the whole run; null (with the reason) when there is none.
struct Gpu {
    std::unique_ptr<desktop::Window> window;
    std::unique_ptr<desktop::SceneRenderer> renderer;
    GLuint fbo = 0, colour = 0, depth = 0;
    std::string error;

    Gpu() {
        try {
            desktop::WindowSettings settings;
            settings.hidden = true;
            settings.vsync = false;
            window = std::make_unique<desktop::Window>(settings);
        } catch (const std::exception& e) {
            error = e.what();
            return;
        }
        renderer = std::make_unique<desktop::SceneRenderer>();
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) error = "offscreen target incomplete";
    }
};

Gpu& gpu() {
    static Gpu instance;
    return instance;
}

// City blocks where the camera sees them, each a building, a car, a lamp post and a running figure of
// four parts (with its Animator, so posing is measured too), until `count` renderers. The parts are not
// named as limbs, so that no figure drops its limbs for being small: every renderer is drawn.
class City {
public:
    explicit City(int count) {
        root_ = std::filesystem::temp_directory_path() / ("precinct-render-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root_ / "config");
        std::filesystem::create_directories(root_ / "animators");
        std::ofstream(root_ / "animators" / "walker.json") << R"({
          "default": "run", "states": [{"name": "run", "length": 0.7, "loop": true}]
        })";
        std::ofstream(root_ / "config" / "materials.json") << R"({
          "building": {"color": "#c9b79c"}, "car": {"color": "#d63a2f"}, "police": {"color": "#1f4fa8"},
          "skin": {"color": "#e0b08a"}, "lamp": {"color": "#46b04a"},
          "glass": {"color": [0.7, 0.85, 0.95, 0.4], "transparent": true}
        })";
        engine::installAnimation(engine_, engine::Content{root_});
        engine::installRender(engine_, engine::Content{root_});
        engine::Scene& scene = engine_.scene();
        int made = 0;
        auto add = [&](engine::SceneObject* parent, const char* shape, engine::Vec3 pos, engine::Vec3 size, const char* material,
                       const char* name = "part") {
            engine::SceneObject& o = scene.createObject(name, parent);
            o.setLocalPosition(pos);
            auto& r = o.addComponent<engine::MeshRenderer>();
            r.shape = shape;
            r.size = size;
            r.setMaterial(material);
            ++made;
            return &o;
        };
        // The game's follow camera: above and behind, looking down into the streets.
        view_ = desktop::CameraView({0, 55, -40}, engine::Quat::euler(50, 0, 0), desktop::Lens{55, 0.3f, 400}, kWidth, kHeight);
        // Blocks only where they land on screen, nearest rows first, so that every object is drawn.
        for (int row = 0; made < count && row < 400; ++row)
            for (int column = -40; made < count && column <= 40; ++column) {
                engine::Vec3 at{static_cast<float>(column) * 3.5f, 0.0f, static_cast<float>(row) * 3.5f - 20.0f};
                desktop::ScreenPoint p = view_.toScreen(desktop::toGlm(at));
                if (!p.onScreen() || p.position.x < 20 || p.position.x > kWidth - 20 || p.position.y < 60 ||
                    p.position.y > kHeight - 20)
                    continue;
                engine::SceneObject& block = scene.createObject("block");
                block.setPosition(at);
                add(&block, "box", {0, 1.5f, 0}, {1.6f, 3, 1.6f}, (row + column) % 7 == 0 ? "glass" : "building");
                if (made < count) add(&block, "box", {1.4f, 0.4f, 0}, {0.7f, 0.8f, 1.6f}, "car");
                if (made < count) add(&block, "cylinder", {-1.4f, 1.0f, 1.4f}, {0.15f, 2, 0.15f}, "lamp");
                engine::SceneObject* figure = &scene.createObject("figure", &block);
                figure->setLocalPosition({-1.3f, 0, -1.3f});
                figure->addComponent<engine::Animator>().controller = "walker";
                if (made < count) add(figure, "capsule", {0, 1.1f, 0}, {0.5f, 1.0f, 0.5f}, "police");
                if (made < count) add(figure, "sphere", {0, 1.85f, 0}, {0.4f, 0.4f, 0.4f}, "skin");
                if (made < count) add(figure, "capsule", {-0.15f, 0.4f, 0}, {0.18f, 0.8f, 0.18f}, "police", "Hip");
                if (made < count) add(figure, "capsule", {0.15f, 0.4f, 0}, {0.18f, 0.8f, 0.18f}, "police", "Pack");
            }
        engine_.frame(1.0f / 60.0f);  // the animators start and enter their state
    }
    ~City() { std::filesystem::remove_all(root_); }

    engine::Engine& engine() { return engine_; }
    const desktop::CameraView& view() const { return view_; }

private:
    std::filesystem::path root_;
    engine::Engine engine_{1};
    desktop::CameraView view_;
};

void BM_CollectScene(benchmark::State& state) {
    City city(static_cast<int>(state.range(0)));
    desktop::SceneCollector collector;
    desktop::CollectedScene scene;
    for (auto _ : state) {
        collector.collect(city.engine(), city.view(), scene);
        benchmark::DoNotOptimize(scene.shapes.data());
    }
    state.counters["drawn"] = static_cast<double>(scene.shapes.size());
}
BENCHMARK(BM_CollectScene)->Arg(2000)->Unit(benchmark::kMillisecond);

// Collect and draw one frame, waiting for the rasteriser to finish it: the renderer's whole frame.
void BM_RenderFrame(benchmark::State& state) {
    Gpu& g = gpu();
    if (!g.error.empty()) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    City city(static_cast<int>(state.range(0)));
    desktop::SceneCollector collector;
    desktop::CollectedScene scene;
    desktop::RenderSettings settings;
    settings.shadows = state.range(1) != 0;
    desktop::RenderStats stats;
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    for (auto _ : state) {
        collector.collect(city.engine(), city.view(), scene);
        stats = g.renderer->draw(scene, city.view(), settings);
        glFinish();
    }
    state.counters["drawn"] = stats.shapes;
    state.counters["triangles"] = stats.triangles;
    state.counters["vertices"] = stats.vertices;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"objects", "shadows"})
    ->Args({0, 1})
    ->Args({500, 1})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Args({2500, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
