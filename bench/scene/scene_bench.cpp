// Loading cost of a generated city-sized scene: 5,000 objects in 50 districts, a fifth of them in
// pedestrian prefab instances, with forward references across districts and relative ones inside
// prefabs. Parse and build are also measured apart.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/scene/JsonDocument.hpp"
#include "engine/scene/PrefabLibrary.hpp"
#include "engine/scene/SceneFiles.hpp"
#include "engine/scene/SceneLoader.hpp"

namespace {

using namespace engine;

// One field of each kind the loader has to fill: numbers, a vector, a string, a single reference
// and a list of references. Nothing here runs per frame; the component exists only to be loaded.
class Spot : public Component {
public:
    int capacity = 0;
    float speed = 0.0f;
    Vec3 offset;
    std::string label;
    Ref<SceneObject> next;
    std::vector<Ref<SceneObject>> points;
    // These strings are the keys that cityText() writes for a Spot, so a key renamed here must be
    // renamed there too.
    static void describe(TypeBuilder<Spot>& t) {
        t.field("capacity", &Spot::capacity)
            .field("speed", &Spot::speed)
            .field("offset", &Spot::offset)
            .field("label", &Spot::label)
            .field("next", &Spot::next)
            .field("points", &Spot::points);
    }
};

class Walker : public Component {
public:
    float speed = 0.0f;
    Ref<SceneObject> head;
    // Refers to a component rather than an object, hence the "#Spot" suffix on its path in
    // kWalker.
    Ref<Spot> home;
    static void describe(TypeBuilder<Walker>& t) {
        t.field("speed", &Walker::speed).field("head", &Walker::head).field("home", &Walker::home);
    }
};

// Each district makes 1 + 39 + 20 × 3 = 100 objects, so 50 districts make the 5,000 that the
// benchmarks below check and report. Change a count here and those literals must change with it.
constexpr int kDistricts = 50;
constexpr int kSpotsPerDistrict = 39;
constexpr int kWalkersPerDistrict = 20;  // three objects each

std::string cityText() {
    std::ostringstream out;
    out << R"({"name": "city", "settings": {"physics": {"layers": ["Default", "Walkers"]}}, "objects": [)";
    for (int d = 0; d < kDistricts; ++d) {
        // The last district wraps to D0. Districts 0 to 48 therefore point at objects that come
        // later in the text, and D49 points back at the first.
        const int next = (d + 1) % kDistricts;
        out << (d ? "," : "") << R"({"name": "D)" << d << R"(", "children": [)";
        for (int s = 0; s < kSpotsPerDistrict; ++s)
            out << (s ? "," : "") << R"({"name": "S)" << s << R"(", "tag": "spot", "position": [)" << s << ", 0, " << d
                << R"(], "components": [{"type": "Spot", "capacity": 3, "speed": 1.5, "offset": [0, 1, 0],)"
                << R"( "label": "spot", "next": "/D)" << next << "/S" << s << R"(", "points": ["..", "../S0", "/D)"
                << next << R"("]}]})";
        // Every walker starts with a comma because the spots come before it in the same array;
        // with no spots the JSON would be malformed, and the prefab's "../S0" would have no
        // target.
        for (int w = 0; w < kWalkersPerDistrict; ++w)
            out << R"(,{"prefab": "walker", "name": "W)" << w << R"(", "layer": "Walkers", "position": [)" << w
                << R"(, 0, 0], "components": [{"type": "Walker", "speed": 2.5}]})";
        out << "]}";
    }
    out << "]}";
    return out.str();
}

// Root, Body and Head are the three objects of each walker. "../S0#Spot" climbs out of the
// instance to its district, so walkers in D7 get D7's own S0 as home.
constexpr const char* kWalker =
    R"({"name": "walker", "components": [{"type": "Walker", "speed": 1, "head": "/Body/Head",
    "home": "../S0#Spot"}], "children": [{"name": "Body", "children": [{"name": "Head"}]}]})";

struct City {
    Engine engine;
    std::string text = cityText();
    City() {
        engine.types().add<Spot>("Spot");
        engine.types().add<Walker>("Walker");
        installSceneFiles(engine, Content{"."}).define("walker", kWalker);
    }
};

void BM_LoadCityText(benchmark::State& state) {
    City city;
    for (auto _ : state) {
        auto scene = SceneLoader(city.engine).loadText(city.text, "city.json");
        // The count check and the scene's destruction stay off the clock, and each city is gone
        // before the next is loaded.
        state.PauseTiming();
        if (scene->objectCount() != 5000) state.SkipWithError("the generated city is not 5,000 objects");
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 5000);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(city.text.size()));
}
BENCHMARK(BM_LoadCityText)->Unit(benchmark::kMillisecond);

void BM_ParseCity(benchmark::State& state) {
    City city;
    // The parsed document is a temporary, so the time includes freeing it.
    for (auto _ : state) benchmark::DoNotOptimize(parseJson(city.text, "city.json"));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(city.text.size()));
}
BENCHMARK(BM_ParseCity)->Unit(benchmark::kMillisecond);

void BM_BuildParsedCity(benchmark::State& state) {
    City city;
    // Parsed once, before the loop, so that the timed part is building alone.
    nlohmann::json doc = parseJson(city.text, "city.json");
    for (auto _ : state) {
        auto scene = SceneLoader(city.engine).loadDocument(doc, "city.json");
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_BuildParsedCity)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
