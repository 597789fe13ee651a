#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"

namespace {

using engine::Vec3;

// A two-storey house of about 1,500 box colliders: 20 x 30 m floors of 4 x 5
// rooms, walls with door gaps and lintels, furniture along the walls, and a
// flight of stairs up through a hole in the upper floor.
constexpr float kWidth = 20, kDepth = 30, kStorey = 3.2f, kWallHeight = 2.8f, kWall = 0.15f;
constexpr int kRoomsX = 4, kRoomsZ = 5;
constexpr float kRoomX = kWidth / kRoomsX, kRoomZ = kDepth / kRoomsZ;
constexpr float kDoor = 1.2f, kDoorHeight = 2.1f;
constexpr int kFurniturePerRoom = 32;

struct House {
    engine::Runtime rt{engine::SettingsStore::inMemory()};
    engine::World& world = rt.world();
    engine::NavMeshSystem& nav = *world.system<engine::NavMeshSystem>();
    int colliders = 0;

    House() {
        std::mt19937 rng(7);
        for (int level = 0; level < 2; ++level) storey(level, static_cast<float>(level) * kStorey, rng);
        auto* stairs = world.createObject("Stairs");
        stairs->setLocalPosition({18.9f, kStorey * 0.5f, 2.9f});  // x 18..19.8, rising from z = 1 to 4.8
        stairs->setLocalScale({1.8f, kStorey, 3.8f});
        stairs->addComponent<engine::MeshCollider>()->setMesh("stairs");
        ++colliders;
    }

    void box(Vec3 lo, Vec3 hi) {
        auto* o = world.createObject("Box");
        o->setLocalPosition((lo + hi) * 0.5f);
        o->addComponent<engine::BoxCollider>()->setSize(hi - lo);
        ++colliders;
    }

    // A wall along X (alongX) or Z from a to b at the other coordinate c,
    // with a door in the middle of each room's stretch when doors is set.
    void wall(bool alongX, float a, float b, float c, float base, bool doors) {
        auto piece = [&](float from, float to, float y0, float y1) {
            if (alongX) box({from, base + y0, c - kWall}, {to, base + y1, c + kWall});
            else box({c - kWall, base + y0, from}, {c + kWall, base + y1, to});
        };
        float room = alongX ? kRoomX : kRoomZ;
        for (float s = a; s < b - 0.01f; s += room) {
            float e = std::min(s + room, b), mid = (s + e) * 0.5f;
            if (!doors) {
                piece(s, e, 0, kWallHeight);
                continue;
            }
            piece(s, mid - kDoor * 0.5f, 0, kWallHeight);
            piece(mid + kDoor * 0.5f, e, 0, kWallHeight);
            piece(mid - kDoor * 0.5f, mid + kDoor * 0.5f, kDoorHeight, kWallHeight);  // lintel
        }
    }

    void storey(int level, float base, std::mt19937& rng) {
        if (level == 0) {
            box({0, base - 0.2f, 0}, {kWidth, base, kDepth});
        } else {  // the stairwell: x 18..19.8, z 1..4.8
            box({0, base - 0.2f, 0}, {18, base, kDepth});
            box({18, base - 0.2f, 4.8f}, {kWidth, base, kDepth});
            box({18, base - 0.2f, 0}, {kWidth, base, 1});
            box({19.8f, base - 0.2f, 1}, {kWidth, base, 4.8f});
        }
        wall(true, 0, kWidth, 0, base, false);
        wall(true, 0, kWidth, kDepth, base, false);
        wall(false, 0, kDepth, 0, base, false);
        wall(false, 0, kDepth, kWidth, base, false);
        for (int i = 1; i < kRoomsX; ++i) wall(false, 0, kDepth, static_cast<float>(i) * kRoomX, base, true);
        for (int j = 1; j < kRoomsZ; ++j) wall(true, 0, kWidth, static_cast<float>(j) * kRoomZ, base, true);

        // Furniture against the walls, clear of the doors in the middle of each side.
        std::uniform_real_distribution<float> unit(0, 1);
        for (int i = 0; i < kRoomsX; ++i)
            for (int j = 0; j < kRoomsZ; ++j) {
                float x0 = static_cast<float>(i) * kRoomX, z0 = static_cast<float>(j) * kRoomZ;
                bool stairwell = i == kRoomsX - 1 && j == 0;
                for (int k = 0; k < kFurniturePerRoom; ++k) {
                    float w = 0.3f + unit(rng) * 0.9f, d = 0.3f + unit(rng) * 0.6f, h = 0.3f + unit(rng) * 1.7f;
                    int side = static_cast<int>(unit(rng) * 4) % 4;
                    bool alongX = side < 2;
                    float length = alongX ? kRoomX : kRoomZ;
                    // Either half of the side, away from its door.
                    float t = unit(rng) * (length * 0.5f - kDoor - w);
                    float along = (unit(rng) < 0.5f ? 0.3f + t : length - 0.3f - t - w);
                    float inset = kWall + 0.05f + unit(rng) * 0.3f;
                    Vec3 lo = alongX ? Vec3{x0 + along, base, side == 0 ? z0 + inset : z0 + kRoomZ - inset - d}
                                     : Vec3{side == 2 ? x0 + inset : x0 + kRoomX - inset - d, base, z0 + along};
                    Vec3 size = alongX ? Vec3{w, h, d} : Vec3{d, h, w};
                    if (stairwell && lo.x + size.x > 17.5f) continue;  // keep the stairs and landing free
                    box(lo, lo + size);
                }
            }
    }
};

std::filesystem::path benchCacheDir() {
    return std::filesystem::temp_directory_path() / ("vexmor-navbench-" + std::to_string(::getpid()));
}

void report(benchmark::State& state, const House& house) {
    const auto& r = house.nav.lastBuild();
    state.counters["colliders"] = house.colliders;
    state.counters["triangles"] = r.triangles;
    state.counters["tiles"] = r.layers;
    state.counters["fromCache"] = r.fromCache;
}

void BM_NavBuildHouseCold(benchmark::State& state) {
    House house;
    const auto dir = benchCacheDir();
    house.nav.setCacheDirectory(dir);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
        if (!house.nav.build(house.world)) state.SkipWithError("no mesh");
    }
    report(state, house);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_NavBuildHouseCold)->Unit(benchmark::kMillisecond);

void BM_NavBuildHouseFromCache(benchmark::State& state) {
    House house;
    const auto dir = benchCacheDir();
    house.nav.setCacheDirectory(dir);
    house.nav.build(house.world);  // writes the cache file
    for (auto _ : state)
        if (!house.nav.build(house.world) || !house.nav.lastLoadCameFromCache()) state.SkipWithError("not cached");
    report(state, house);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_NavBuildHouseFromCache)->Unit(benchmark::kMillisecond);

// One physics step of navigation: obstacles, then the crowd with one agent
// walking between the far corners of the ground floor.
void BM_NavCrowdStepOneAgent(benchmark::State& state) {
    House house;
    house.nav.setCacheDirectory({});
    auto* walker = house.world.createObject("Walker");
    walker->setLocalPosition({2, 0, 2});
    auto* agent = walker->addComponent<engine::NavMeshAgent>();
    house.nav.build(house.world);
    const Vec3 ends[2] = {{2, 0, 2}, {12.5f, 0, 27}};
    int leg = 1;
    agent->setDestination(ends[leg]);
    for (auto _ : state) {
        house.nav.fixedStep(house.world, 0.02f);
        if (agent->remainingDistance() < 0.5f) agent->setDestination(ends[leg ^= 1]);
    }
    state.counters["pathM"] = house.nav.pathLength(ends[0], ends[1]).value_or(-1);
}
BENCHMARK(BM_NavCrowdStepOneAgent)->Unit(benchmark::kMicrosecond);

// From the ground floor's far corner up the stairs to the far end upstairs.
void BM_NavPathAcrossTheHouse(benchmark::State& state) {
    House house;
    house.nav.setCacheDirectory({});
    house.nav.build(house.world);
    const Vec3 from{2, 0, 2}, to{2, kStorey, 27};
    float length = 0;
    for (auto _ : state) {
        auto l = house.nav.pathLength(from, to);
        if (!l) state.SkipWithError("no path");
        length = l.value_or(0);
        benchmark::DoNotOptimize(length);
    }
    state.counters["pathM"] = length;
}
BENCHMARK(BM_NavPathAcrossTheHouse)->Unit(benchmark::kMicrosecond);

}  // namespace
