// Frame time of a full gang fight in the real city, every module installed as the game runs it: the
// officer in the east gang yard with every one of his twelve weapons out and firing, the wave's members
// all live around him (shooting, strafing, swinging bats, throwing bottles, chasing him on the
// navigation mesh). Health is topped up before each frame, and a member felled within one frame (a
// grenade, a burst of the minigun) is back at once, as a member of the next wave is: the fight
// never ends.
//   BM_CityIdle             the same city, nobody fighting: the baseline;
//   BM_WaveFight/W          stored wave W: 0 sends 10 members, 7 sends 25, 15 sends all 37.
// Read the fights against the idle city in the same run (the machine is shared): at 60 fps a frame
// has 16.7 ms, and the fight must leave most of it to drawing. Counters: members live, bullets in
// flight, shots landing on members and members felled per second of game time.
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/common/GameSetup.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Image.hpp"
#include "game/player/officer/WeaponTable.hpp"
#include "game/player/policemain.hpp"
#include "game/threats/enemyonfoot.hpp"
#include "game/threats/waveGenerator.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct City {
    std::filesystem::path data;
    std::unique_ptr<app::GameSetup> game;
    game::policemain* officer = nullptr;
    game::waveGenerator* zone = nullptr;
    std::vector<game::enemyonfoot*> members;
    std::vector<engine::SceneObject*> weapons;
    std::vector<engine::ParticleEffect*> guns;

    City(int wave, bool fight) {
        data = std::filesystem::temp_directory_path() / ("precinct-wave-bench-" + std::to_string(std::random_device{}()));
        app::SetupOptions options;
        options.content.root = PRECINCT_CONTENT_DIR;
        options.dataDir = data;
        game = std::make_unique<app::GameSetup>(options);
        game->prefs().set("rank", 5);
        game->prefs().set("wave", wave);
        game->prefs().set("gdrp", 1);
        game->prefs().commit();
        game->loadScene("1");
        frame();
        engine::Scene& s = game->engine().scene();
        officer = s.findByPath("/Officer")->getComponent<game::policemain>();
        zone = s.findByPath("/GangSpotEast/Zone")->getComponent<game::waveGenerator>();
        if (!fight) return;
        officer->object().setPosition(zone->object().position());
        for (const game::Weapon& w : game::weapons()) {
            officer->*w.held = true;
            for (engine::ParticleEffect* e : (officer->*w.object)->getComponentsInChildren<engine::ParticleEffect>(true))
                guns.push_back(e);
        }
        for (const game::Weapon& w : game::weapons()) weapons.push_back(officer->*w.object);
        for (engine::SceneObject* container : {zone->warmEnemy.get(), zone->coldEnemy.get(), zone->throwEnemy.get()})
            container->setActive(true);
        zone->sendWave();
        for (engine::SceneObject* container : {zone->warmEnemy.get(), zone->coldEnemy.get(), zone->throwEnemy.get()})
            for (engine::SceneObject* m : container->children())
                if (m->activeSelf()) members.push_back(m->getComponent<game::enemyonfoot>());
        for (int k = 0; k < 120; ++k) {  // they close in and open fire
            frame();
            revive();
        }
    }
    ~City() {
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    // Shots that landed on the living in the last frame (their health is topped up before each), and
    // the members felled.
    int landed() const {
        int n = 0;
        for (game::enemyonfoot* m : members)
            if (!m->dead) n += static_cast<int>(std::lround((1.0f - m->health->fillAmount()) / 0.15f));
        return n;
    }
    int revive() {
        int n = 0;
        for (game::enemyonfoot* m : members) {
            if (!m->dead) continue;
            ++n;
            m->cancelInvoke("offground");
            m->deadon = false;
            m->object().setParent(m->fparent);
            m->object().setLocalScale(m->fscale);
            m->object().setActive(false);
            m->object().setActive(true);  // alive, tagged and whole again
        }
        return n;
    }
    void frame() {
        // The fight puts away the weapon it draws whenever a member steps out of his volume: here
        // all twelve stay out.
        for (engine::SceneObject* w : weapons) w->setActive(true);
        for (engine::ParticleEffect* e : guns) e->play();
        if (officer && officer->health) officer->health->setFillAmount(1.0f);
        for (game::enemyonfoot* m : members) m->health->setFillAmount(1.0f);
        game->engine().frame(kDt);
    }
    std::size_t bullets() const {
        std::size_t n = 0;
        for (engine::ParticleEffect* e : guns) n += e->particles().size();
        for (game::enemyonfoot* m : members)
            if (m->gun)
                if (auto* e = m->gun->getComponentInChildren<engine::ParticleEffect>()) n += e->particles().size();
        return n;
    }
};

void BM_CityIdle(benchmark::State& state) {
    City city(0, false);
    for (auto _ : state) city.frame();
    state.counters["members"] = 0;
}
BENCHMARK(BM_CityIdle)->Unit(benchmark::kMillisecond);

void BM_WaveFight(benchmark::State& state) {
    City city(static_cast<int>(state.range(0)), true);
    std::size_t bullets = 0;
    long hits = 0, kills = 0, frames = 0;
    for (auto _ : state) {
        city.frame();
        bullets += city.bullets();
        hits += city.landed();
        kills += city.revive();
        ++frames;
    }
    const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
    state.counters["members"] = static_cast<double>(city.members.size());
    state.counters["bullets"] = static_cast<double>(bullets) / n;
    state.counters["hits_per_s"] = static_cast<double>(hits) / (n * kDt);
    state.counters["kills_per_s"] = static_cast<double>(kills) / (n * kDt);
}
BENCHMARK(BM_WaveFight)->Arg(0)->Arg(7)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
