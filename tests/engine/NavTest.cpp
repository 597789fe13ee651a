/*
 * Exercises navigation from mesh building to walking agents, in worlds built in code or loaded
 * from a scene. Most tests follow one order: place colliders, obstacles and agents, build the
 * mesh, then query it or advance the world in fixed physics steps. Changes to obstacles and agents
 * take effect in those steps, so a test must step before it looks for them. Cache tests repeat
 * builds in a temporary directory to tell a loaded mesh from a computed one. The last test drives
 * the same world through script commands and reads the printed text.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/ScriptDriver.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "tests/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {


// Stand-ins for components of other layers, known to navigation by name only.
struct FakeRigidbody : Behaviour {
    const char* typeName() const override { return "Rigidbody"; }
};
struct FakeCharacterController : Behaviour {
    const char* typeName() const override { return "CharacterController"; }
};

// A world built in code, with its mesh cache in a directory of its own.
struct NavWorld {
    // The order of these members matters: world and nav are references into rt, so rt must be
    // constructed first.
    Runtime rt{SettingsStore::inMemory()};
    World& world = rt.world();
    NavMeshSystem& nav = *world.system<NavMeshSystem>();
    fs::path cacheDir;

    explicit NavWorld(const fs::path& cache) : cacheDir(cache) { nav.setCacheDirectory(cache); }

    // The position is the box's centre and the size is its full extent, so a box of height 0.2 at
    // y = 0 has its top at 0.1. With a collider and no body the object counts as static ground.
    Object* box(const std::string& name, Vec3 position, Vec3 size) {
        Object* o = world.createObject(name);
        o->setLocalPosition(position);
        o->addComponent<BoxCollider>()->setSize(size);
        return o;
    }
    // A 20 x 20 m floor with its top at y = 0.1.
    Object* floor() { return box("Floor", {0, 0, 0}, {20, 0.2f, 20}); }
    // A wall 12 m long across the middle of the floor, along X.
    Object* wall(float x = 0) { return box("Wall", {x, 1.1f, 0}, {12, 2, 0.3f}); }

    NavMeshAgent* agent(Vec3 at) {
        Object* o = world.createObject("Walker");
        o->setLocalPosition(at);
        return o->addComponent<NavMeshAgent>();
    }
    // Frames of exactly one physics step each: a float frame time would let
    // the step accumulator drift and now and then skip a step.
    void steps(int n) {
        // One step is 0.02 s, so 50 steps make one second. The step counts in the tests rest on
        // this.
        for (int i = 0; i < n; ++i) {
            world.time().fixedAccumulator = 0;
            world.frame(static_cast<float>(Time::kFixedStep));
        }
    }
};

constexpr float kTop = 0.1f;  // floor height

// Leaves height out, since the mesh surface may lie slightly above or below the collider it was
// built from.
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

// Building and queries -----------------------------------------------------------

TEST(NavMesh, PathsGoAroundWallsAndNotBetweenSeparateFloors) {
    TempDir cache;
    NavWorld w(cache.path);
    w.floor();
    w.wall();
    w.box("Island", {30, 0, 0}, {4, 0.2f, 4});
    ASSERT_TRUE(w.nav.build(w.world));

    // Around the wall's end: two legs out to x = 6 plus a bit for the agent's
    // radius and the wall's thickness.
    const float around = 2 * std::hypot(6.36f, 3.49f) + 1.02f;
    struct Case {
        const char* name;
        Vec3 from, to;
        std::optional<float> length;
        float tolerance;
    };
    // A case without a length expects no path. The island begins 18 m beyond the floor's edge, and
    // the other two start points lie about 5 m above the floor and 2 m outside it, too far to be
    // snapped onto the mesh.
    const Case cases[] = {
        {"open floor", {-3, kTop, -4}, {3, kTop, -4}, 6.0f, 0.02f},
        {"around the wall", {0, kTop, -4}, {0, kTop, 4}, around, 0.6f},
        {"to the island", {0, kTop, -4}, {30, kTop, 0}, std::nullopt, 0},
        {"from high above the floor", {0, 5, -4}, {0, kTop, 4}, std::nullopt, 0},
        {"from beyond the floor's edge", {0, kTop, -12}, {0, kTop, 4}, std::nullopt, 0},
        {"on the island", {29, kTop, 0}, {31, kTop, 0}, 2.0f, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<float> length = w.nav.pathLength(c.from, c.to);
        std::vector<Vec3> corners = w.nav.path(c.from, c.to);
        if (!c.length) {
            // The message is evaluated only when the check fails, which is when length holds a
            // value, so reading it there is valid.
            EXPECT_FALSE(length) << *length;
            EXPECT_TRUE(corners.empty());
            continue;
        }
        ASSERT_TRUE(length);
        EXPECT_NEAR(*length, *c.length, c.tolerance);
        ASSERT_GE(corners.size(), 2u);
        EXPECT_LT(flatDistance(corners.front(), c.from), 0.01f);
        EXPECT_LT(flatDistance(corners.back(), c.to), 0.01f);
    }
    std::vector<Vec3> corners = w.nav.path({0, kTop, -4}, {0, kTop, 4});
    bool pastTheEnd = false;
    // The limit lies between the wall's end at 6 and the expected turning point at 6.36. Both ends
    // give equally long walks, so either sign of x is accepted.
    for (Vec3 p : corners) pastTheEnd = pastTheEnd || std::fabs(p.x) > 6.2f;
    EXPECT_TRUE(pastTheEnd) << "the walk turns round an end of the wall";
}

TEST(NavMesh, WalkableGroundKeepsAnAgentRadiusFromWalls) {
    TempDir cache;
    NavWorld w(cache.path);
    w.floor();
    w.wall();
    ASSERT_TRUE(w.nav.build(w.world));

    const float face = 0.15f;  // the wall's half thickness
    EXPECT_FALSE(w.nav.isOnMesh({0, kTop, face + 0.2f}, 0.15f)) << "closer to the wall than the radius";
    EXPECT_TRUE(w.nav.isOnMesh({0, kTop, face + 0.5f}, 0.15f));
    EXPECT_FALSE(w.nav.isOnMesh({0, kTop + 1, face + 0.5f}, 0.15f)) << "a metre above the floor";
    EXPECT_FALSE(w.nav.isOnMesh({0, 2.1f, 0}, 0.15f)) << "the wall's top is too narrow to stand on";

    // Starts 0.1 m from the wall's face, inside the strip that the agent radius removes, so the
    // nearest mesh point lies further out, at about z = 0.51.
    std::optional<Vec3> snapped = w.nav.nearestPoint({0, kTop, face + 0.1f});
    ASSERT_TRUE(snapped);
    EXPECT_NEAR(snapped->z, face + 0.36f, 0.1f) << "pulled out to the radius";
    EXPECT_NEAR(snapped->y, kTop, 0.1f);
    EXPECT_FALSE(w.nav.nearestPoint({0, 10, 0}, 2)) << "nothing within 2 m";
}

TEST(NavMesh, StairsClimbOnlyWhenEachStepIsLowEnough) {
    struct Case {
        const char* mesh;
        bool reachesTheLanding;
    };
    // A flight 3 m high over 6 m: 16 steps rise 0.19 m each, 4 steps 0.75 m.
    for (const Case& c : {Case{"stairs", true}, Case{"stairs:4", false}}) {
        SCOPED_TRACE(c.mesh);
        TempDir cache;
        NavWorld w(cache.path);
        w.floor();
        w.box("Landing", {0, 3.1f - 0.1f, 8}, {4, 0.2f, 4});  // top at 3.1, from z = 6 to 10
        Object* flight = w.world.createObject("Flight");
        flight->setLocalPosition({0, kTop + 1.5f, 3});  // from z = 0 to 6, y = 0.1 to 3.1
        // The stairs mesh fills a unit cube, so the scale is the flight's size in metres, and its
        // top meets the landing at z = 6.
        flight->setLocalScale({1.5f, 3, 6});
        flight->addComponent<MeshCollider>()->setMesh(c.mesh);
        ASSERT_TRUE(w.nav.build(w.world));
        std::optional<float> length = w.nav.pathLength({0, kTop, -3}, {0, 3.1f, 8});
        EXPECT_EQ(length.has_value(), c.reachesTheLanding);
        if (length) {
            // From z = -3 to z = 8 the level distance alone is 11 m. A length above that shows
            // that the climb is counted too.
            EXPECT_GT(*length, 11.0f);
        }
    }
}

TEST(NavMesh, OnlyStaticSolidCollidersOnActiveObjectsAreGround) {
    struct Case {
        const char* name;
        std::function<void(Object& pillar, World& w)> change;
        bool blocks;
    };
    // Each change is made before the build, as the build decides what is ground. In the last case
    // the rigid body sits on the parent, which must exclude the child's collider as well.
    const Case cases[] = {
        {"a static box", [](Object&, World&) {}, true},
        {"a trigger", [](Object& p, World&) { p.getComponent<BoxCollider>()->setTrigger(true); }, false},
        {"a disabled collider", [](Object& p, World&) { p.getComponent<BoxCollider>()->setEnabled(false); }, false},
        {"an inactive object", [](Object& p, World&) { p.setActive(false); }, false},
        {"a rigid body", [](Object& p, World&) { p.addComponent<FakeRigidbody>(); }, false},
        {"a character", [](Object& p, World&) { p.addComponent<FakeCharacterController>(); }, false},
        {"an agent", [](Object& p, World&) { p.addComponent<NavMeshAgent>(); }, false},
        {"an obstacle", [](Object& p, World&) { p.addComponent<NavMeshObstacle>(); }, false},
        {"a child of a rigid body",
         [](Object& p, World& w) { p.setParent(w.createObject("Cart")), p.parent()->addComponent<FakeRigidbody>(); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir cache;
        NavWorld w(cache.path);
        w.floor();
        Object* pillar = w.box("Pillar", {0, 1.1f, 0}, {2, 2, 2});
        c.change(*pillar, w.world);
        ASSERT_TRUE(w.nav.build(w.world));
        // The point is on the floor at the pillar's centre, 1 m from its sides. If the pillar
        // counts, it removes the floor beneath it and the point is off the mesh; if it is ignored,
        // the floor runs through.
        EXPECT_EQ(!w.nav.isOnMesh({0, kTop, 0}, 0.2f), c.blocks);
        EXPECT_TRUE(w.nav.isOnMesh({5, kTop, 5}, 0.2f)) << "the floor itself counts";
    }
}

TEST(NavMesh, NothingWalkableMeansNoMeshAndNoPaths) {
    TempDir cache;
    NavWorld w(cache.path);
    EXPECT_FALSE(w.nav.build(w.world)) << "an empty world";
    // The top is 0.1 m wide, so nothing remains once the agent radius is taken off its edges.
    w.box("Pole", {0, 5, 0}, {0.1f, 10, 0.1f});
    EXPECT_FALSE(w.nav.build(w.world)) << "too thin to stand on";
    EXPECT_FALSE(w.nav.hasMesh());
    // Even a path from a point to itself needs a mesh, so the answer is empty and not a length of
    // 0.
    EXPECT_FALSE(w.nav.pathLength({0, 10, 0}, {0, 10, 0}));
    EXPECT_FALSE(w.nav.isOnMesh({0, 10, 0}, 1));
}

// Carving obstacles -------------------------------------------------------------------

namespace {

// A corridor 3 m wide along X with a door across its middle.
struct Corridor {
    // Declared before w, whose initializer reads its path.
    TempDir cache;
    NavWorld w{cache.path};
    Object* door;
    NavMeshObstacle* obstacle;
    const Vec3 west{-8, kTop, 0}, east{8, kTop, 0};

    Corridor() {
        w.box("Corridor", {0, 0, 0}, {20, 0.2f, 3});
        door = w.world.createObject("Door");
        door->setLocalPosition({0, 1.1f, 0});
        obstacle = door->addComponent<NavMeshObstacle>();
        // The box is as wide as the corridor, so once cut it leaves no way round. The door has no
        // collider, which leaves carving as the only thing that can block the path.
        obstacle->size = {0.1f, 2, 3};
        obstacle->carving = true;
    }
    bool open() const { return w.nav.pathLength(west, east).has_value(); }
};

}  // namespace

TEST(NavMeshObstacle, CarvingBlocksTheCorridorUntilLifted) {
    struct Case {
        const char* name;
        std::function<void(Corridor&)> lift, restore;
    };
    // Moved to z = 6, the door covers z from 4.5 to 7.5, well clear of the corridor's edge at 1.5.
    const Case cases[] = {
        {"carving off", [](Corridor& c) { c.obstacle->carving = false; },
         [](Corridor& c) { c.obstacle->carving = true; }},
        {"component disabled", [](Corridor& c) { c.obstacle->setEnabled(false); },
         [](Corridor& c) { c.obstacle->setEnabled(true); }},
        {"object inactive", [](Corridor& c) { c.door->setActive(false); }, [](Corridor& c) { c.door->setActive(true); }},
        {"moved out of the way", [](Corridor& c) { c.door->setPosition({0, 1.1f, 6}); },
         [](Corridor& c) { c.door->setPosition({0, 1.1f, 0}); }},
        {"destroyed", [](Corridor& c) { c.w.world.destroy(c.door); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Corridor corridor;
        ASSERT_TRUE(corridor.w.nav.build(corridor.w.world));
        EXPECT_FALSE(corridor.open()) << "cut as the mesh is built";
        // The straight line from x = -8 to x = 8. A detour or a leftover cut would make the path
        // longer or remove it.
        const float before = 16;
        c.lift(corridor);
        // Obstacles are looked at during physics steps, so neither the lift nor the restore shows
        // until the world has advanced.
        corridor.w.steps(2);
        ASSERT_TRUE(corridor.open());
        EXPECT_NEAR(*corridor.w.nav.pathLength(corridor.west, corridor.east), before, 0.05f)
            << "the mesh is as it was without the door";
        // The destroyed door has no way back: its function is empty, and the pointers to door and
        // obstacle must not be used after the object is gone.
        if (!c.restore) continue;
        c.restore(corridor);
        corridor.w.steps(2);
        EXPECT_FALSE(corridor.open()) << "cut again";
    }
}

TEST(NavMeshObstacle, CarvingSwitchedOnAfterTheBuildBlocksWithinTwoSteps) {
    Corridor c;
    c.obstacle->carving = false;
    // The mesh is built without the cut, so the later block must come from carving the existing
    // mesh, with no second call to build.
    ASSERT_TRUE(c.w.nav.build(c.w.world));
    ASSERT_TRUE(c.open());
    c.obstacle->carving = true;
    c.w.steps(2);
    EXPECT_FALSE(c.open());
}

TEST(NavMeshObstacle, AStationaryOnlyBoxCutsOnceItHasStoodStillAndNotWhileItMoves) {
    Corridor c;
    c.obstacle->carveOnlyStationary = true;
    c.door->setPosition({0, 1.1f, 6});
    ASSERT_TRUE(c.w.nav.build(c.w.world));
    // Swings across the corridor a little each step, then stands there.
    for (int i = 10; i >= 0; --i) {
        c.door->setPosition({0, 1.1f, 0.6f * static_cast<float>(i)});
        c.w.steps(1);
        EXPECT_TRUE(c.open()) << "no cut while it moves, " << i;
    }
    // The wait is half a second: 20 steps are too few, and 10 more bring the time at rest to about
    // 0.6 s.
    c.w.steps(20);  // 0.4 s
    EXPECT_TRUE(c.open());
    c.w.steps(10);
    EXPECT_FALSE(c.open()) << "cut half a second after it stopped";
    // At z = 0.3 the box leaves a gap of only 0.3 m on one side, too narrow for an agent. The path
    // can open only because the cut is lifted, not because there is a way round.
    c.door->setPosition({0, 1.1f, 0.3f});
    c.w.steps(1);
    EXPECT_TRUE(c.open()) << "the old cut goes as soon as it moves again";
}

TEST(NavMeshObstacle, TurnedBoxCutsAlongItsOwnAxis) {
    TempDir cache;
    NavWorld w(cache.path);
    w.floor();
    Object* bar = w.world.createObject("Bar");
    bar->setLocalPosition({0, 1.1f, 0});
    bar->setEulerAngles({0, 30, 0});
    auto* ob = bar->addComponent<NavMeshObstacle>();
    ob->size = {6, 2, 0.2f};
    ob->carving = true;
    ASSERT_TRUE(w.nav.build(w.world));
    // The bar's local X is turned 30 degrees toward -Z; its mirror image
    // across X is open floor.
    Vec3 along = bar->right() * 2.5f;
    EXPECT_FALSE(w.nav.isOnMesh({along.x, kTop, along.z}, 0.15f));
    EXPECT_TRUE(w.nav.isOnMesh({along.x, kTop, -along.z}, 0.15f));
    // About 0.25 m from the bar's side: 0.4 * cos 30° less half the thickness, 0.1. That is
    // outside the box itself but closer than an agent may come.
    EXPECT_FALSE(w.nav.isOnMesh({0, kTop, 0.4f}, 0.15f)) << "the cut keeps the agent radius";
}

// The cache -------------------------------------------------------------------------

namespace {

// The floor-and-wall world; wallX moves the wall.
struct CachedRoom {
    NavWorld w;
    explicit CachedRoom(const fs::path& dir, float wallX = 0) : w(dir) {
        w.floor();
        w.wall(wallX);
    }
    // Three walks across the room, of which the first must go round the wall. Results are compared
    // for exact equality, so a mesh loaded from the cache must give the same floats as the one
    // that was saved.
    std::vector<std::optional<float>> lengths() const {
        return {w.nav.pathLength({0, kTop, -4}, {0, kTop, 4}), w.nav.pathLength({-8, kTop, -8}, {8, kTop, 8}),
                w.nav.pathLength({-3, kTop, 3}, {3, kTop, 3})};
    }
};

std::vector<fs::path> meshFiles(const TempDir& dir) {
    std::vector<fs::path> out;
    for (const fs::path& p : dir.files())
        if (p.filename().string().starts_with("navmesh-") && p.extension() == ".bin") out.push_back(p);
    return out;
}

}  // namespace

TEST(NavMeshCache, UnchangedGeometryLoadsFromTheCacheWithTheSamePaths) {
    TempDir cache;
    CachedRoom first(cache.path);
    ASSERT_TRUE(first.w.nav.build(first.w.world));
    EXPECT_FALSE(first.w.nav.lastLoadCameFromCache());
    auto built = first.lengths();
    // Without a real path here the later comparisons could succeed by matching one missing length
    // with another.
    ASSERT_TRUE(built[0]);
    ASSERT_EQ(meshFiles(cache).size(), 1u);
    EXPECT_EQ(cache.files().size(), 1u) << "no temporary file is left behind";
    EXPECT_EQ(first.w.nav.lastBuild().cacheFile, meshFiles(cache).front());

    ASSERT_TRUE(first.w.nav.build(first.w.world));
    EXPECT_TRUE(first.w.nav.lastLoadCameFromCache()) << "same world, built again";
    EXPECT_EQ(first.lengths(), built);

    CachedRoom second(cache.path);
    ASSERT_TRUE(second.w.nav.build(second.w.world));
    EXPECT_TRUE(second.w.nav.lastLoadCameFromCache()) << "another world with the same geometry";
    EXPECT_EQ(second.lengths(), built);
    // The hash depends on the geometry and not on the world it came from, which is what lets
    // separate worlds share a file.
    EXPECT_EQ(second.w.nav.lastBuild().hash, first.w.nav.lastBuild().hash);
}

TEST(NavMeshCache, ChangedGeometryOrSettingsRebuild) {
    TempDir cache;
    CachedRoom original(cache.path);
    ASSERT_TRUE(original.w.nav.build(original.w.world));
    auto before = original.lengths();

    CachedRoom moved(cache.path, 1.0f);
    ASSERT_TRUE(moved.w.nav.build(moved.w.world));
    EXPECT_FALSE(moved.w.nav.lastLoadCameFromCache());
    // With the wall from x = -5 to 7 the shorter way is round the near end, about 13.8 m instead
    // of 15.5 m.
    EXPECT_NE(moved.lengths()[0], before[0]) << "the wall moved 1 m";

    CachedRoom wider(cache.path);
    NavMeshSettings s;
    s.agentRadius = 0.6f;
    wider.w.nav.setSettings(s);
    ASSERT_TRUE(wider.w.nav.build(wider.w.world));
    EXPECT_FALSE(wider.w.nav.lastLoadCameFromCache());
    EXPECT_GT(*wider.lengths()[0], *before[0]) << "a wider agent keeps further from the wall's end";
    // Each combination of geometry and settings keeps a file of its own, so a changed build does
    // not overwrite the earlier ones.
    EXPECT_EQ(meshFiles(cache).size(), 3u);
}

TEST(NavMeshCache, DamagedOrForeignFilesAreIgnoredAndReplaced) {
    TempDir other;
    // This file is intact but belongs to a wall placed elsewhere, so only a check of which
    // geometry it was made for can reject it.
    CachedRoom foreign(other.path, 2.0f);
    ASSERT_TRUE(foreign.w.nav.build(foreign.w.world));
    const fs::path foreignFile = meshFiles(other).at(0);

    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    };
    // Reads the whole file, edits the bytes and writes them back. The inner block closes the
    // reader before the file is truncated, and the temporary writer closes at the end of its
    // statement, so the next build sees the full change.
    auto rewrite = [](const fs::path& f, const std::function<void(std::string&)>& edit) {
        std::string bytes;
        {
            std::ifstream in(f, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        edit(bytes);
        std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
    };
    const Case cases[] = {
        {"empty", [&](const fs::path& f) { rewrite(f, [](std::string& b) { b.clear(); }); }},
        {"cut in half", [&](const fs::path& f) { rewrite(f, [](std::string& b) { b.resize(b.size() / 2); }); }},
        {"one byte flipped", [&](const fs::path& f) { rewrite(f, [](std::string& b) { b[b.size() / 2] ^= 0x40; }); }},
        {"not a cache file", [&](const fs::path& f) { rewrite(f, [](std::string& b) { b.assign(4096, 'x'); }); }},
        {"another mesh's file", [&](const fs::path& f) { fs::copy_file(foreignFile, f, fs::copy_options::overwrite_existing); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir cache;
        CachedRoom room(cache.path);
        ASSERT_TRUE(room.w.nav.build(room.w.world));
        auto good = room.lengths();
        // Kept as a copy, because the next build replaces the record it is read from.
        const fs::path file = room.w.nav.lastBuild().cacheFile;
        c.spoil(file);

        ASSERT_TRUE(room.w.nav.build(room.w.world));
        EXPECT_FALSE(room.w.nav.lastLoadCameFromCache());
        // The build succeeds and still reports why the cached file was not used.
        EXPECT_FALSE(room.w.nav.lastBuild().problem.empty());
        EXPECT_EQ(room.lengths(), good);
        ASSERT_TRUE(room.w.nav.build(room.w.world));
        EXPECT_TRUE(room.w.nav.lastLoadCameFromCache()) << "the rebuilt mesh replaced the bad file";
    }
}

TEST(NavMeshCache, NoDirectoryMeansNoFilesAndAlwaysBuilding) {
    TempDir cache;
    CachedRoom room(cache.path);
    room.w.nav.setCacheDirectory({});
    ASSERT_TRUE(room.w.nav.build(room.w.world));
    // The second build has the same geometry as the first and would have been a cache hit if a
    // directory were set.
    ASSERT_TRUE(room.w.nav.build(room.w.world));
    EXPECT_FALSE(room.w.nav.lastLoadCameFromCache());
    EXPECT_TRUE(room.w.nav.lastBuild().cacheFile.empty());
    EXPECT_TRUE(cache.files().empty());
}

TEST(NavMeshCache, InMemoryRuntimesKeepMeshesOutOfTheUsersCache) {
    const char* saved = std::getenv("VEXMOR_CACHE_DIR");
    // The text is copied because changing the environment may invalidate the pointer from getenv.
    // Afterwards saved serves only to tell whether the variable was set at all.
    std::string keep = saved ? saved : "";
    ::unsetenv("VEXMOR_CACHE_DIR");
    {
        Runtime rt(SettingsStore::inMemory());
        EXPECT_TRUE(rt.world().system<NavMeshSystem>()->cacheDirectory().empty());
    }
    TempDir dir;
    ::setenv("VEXMOR_CACHE_DIR", dir.path.c_str(), 1);
    {
        Runtime rt(SettingsStore::inMemory());
        EXPECT_EQ(rt.world().system<NavMeshSystem>()->cacheDirectory(), dir.path);
    }
    // The environment belongs to the whole process, so later tests would see a leftover value. The
    // checks above do not end the test on failure, so this restore is still reached.
    if (saved) ::setenv("VEXMOR_CACHE_DIR", keep.c_str(), 1);
    else ::unsetenv("VEXMOR_CACHE_DIR");
}

// Agents ------------------------------------------------------------------------------

TEST(NavMeshAgent, WalksRoundTheWallAndStopsAtTheDestination) {
    for (float stop : {0.0f, 1.5f}) {
        SCOPED_TRACE("stoppingDistance " + std::to_string(stop));
        TempDir cache;
        NavWorld w(cache.path);
        w.floor();
        w.wall();
        NavMeshAgent* a = w.agent({0, kTop, -4});
        a->stoppingDistance = stop;
        ASSERT_TRUE(w.nav.build(w.world));
        const Vec3 goal{0, kTop, 4};
        ASSERT_TRUE(a->setDestination(goal));
        // setDestination only records the request; the path is planned in a later step.
        EXPECT_TRUE(a->pathPending());

        Object& o = a->object();
        bool crossedTheWall = false, facedItsWay = false;
        float fastest = 0;
        for (int i = 0; i < 400; ++i) {  // 8 s: the walk is about 15.5 m at 3.5 m/s
            w.steps(1);
            Vec3 p = o.position();
            // At 3.5 m/s the agent moves 0.07 m a step, so it cannot pass through the 0.3 m thick
            // wall between two samples.
            crossedTheWall = crossedTheWall || (std::fabs(p.x) < 6 && std::fabs(p.z) < 0.15f);
            Vec3 v = a->velocity();
            float speed = std::hypot(v.x, v.z);
            fastest = std::max(fastest, speed);
            // The speed limit keeps the division away from a zero velocity and skips the start,
            // when the agent may still be turning. A dot product above 0.95 means within about 18
            // degrees.
            if (speed > 3) facedItsWay = facedItsWay || dot(o.forward(), v * (1 / v.length())) > 0.95f;
        }
        EXPECT_FALSE(crossedTheWall);
        EXPECT_TRUE(facedItsWay) << "it turns toward where it is going";
        EXPECT_NEAR(fastest, a->speed, 0.1f);
        float left = flatDistance(o.position(), goal);
        EXPECT_LE(left, stop + 0.1f);
        // Matters for the distance of 1.5, where the agent must end between 1.2 and 1.6 m from the
        // goal; for 0 the lower bound is negative.
        EXPECT_GE(left, stop - 0.3f) << "does not run past the stopping distance";
        EXPECT_LE(a->remainingDistance(), stop + 0.1f);
        EXPECT_TRUE(a->hasPath());
        EXPECT_LT(a->velocity().length(), 0.05f);
        EXPECT_NEAR(o.up().y, 1, 1e-4f) << "turns about the vertical only";
    }
}

TEST(NavMeshAgent, SpeedZeroBrakesAtItsAcceleration) {
    TempDir cache;
    NavWorld w(cache.path);
    w.floor();
    NavMeshAgent* a = w.agent({-9, kTop, 0});
    ASSERT_TRUE(w.nav.build(w.world));
    a->setDestination({9, kTop, 0});
    w.steps(50);  // 1 s: up to speed, far from the end
    ASSERT_NEAR(a->velocity().length(), 3.5f, 0.05f);
    const Vec3 braking = a->object().position();

    a->speed = 0;
    w.steps(1);
    // One step at 8 m/s² takes off 0.16 m/s. The check allows twice that, so the speed must stay
    // above 3.18.
    EXPECT_GT(a->velocity().length(), 3.5f - 8 * 0.02f * 2) << "no instant stop";
    w.steps(49);
    EXPECT_LT(a->velocity().length(), 0.01f);
    // From 3.5 m/s at 8 m/s²: v² / 2a = 0.77 m.
    EXPECT_NEAR(distance(a->object().position(), braking), 3.5f * 3.5f / 16, 0.15f);
    const Vec3 stopped = a->object().position();
    w.steps(25);
    EXPECT_LT(distance(a->object().position(), stopped), 1e-3f) << "stays stopped";
    EXPECT_TRUE(a->hasPath()) << "keeps its path";

    a->speed = 3.5f;
    w.steps(300);  // 14.6 m to go
    EXPECT_LT(flatDistance(a->object().position(), {9, kTop, 0}), 0.1f) << "goes on when given speed again";
}

TEST(NavMeshAgent, TurnsNoFasterThanItsAngularSpeed) {
    TempDir cache;
    NavWorld w(cache.path);
    w.floor();
    NavMeshAgent* a = w.agent({0, kTop, 0});  // facing +Z
    ASSERT_TRUE(w.nav.build(w.world));
    a->setDestination({0, kTop, -8});  // straight behind it
    w.steps(25);                       // 0.5 s: at most 60 degrees at 120 deg/s
    Vec3 f = a->object().forward();
    // Rounding can push f.z slightly past 1, where acos gives no number, so it is clamped first.
    // The agent starts facing +Z, so this is the angle turned so far.
    float turned = std::acos(std::clamp(f.z, -1.0f, 1.0f)) * 180 / 3.14159265f;
    EXPECT_GT(turned, 45.0f);
    EXPECT_LE(turned, 60.5f);
    // A half turn at 120 degrees per second takes 1.5 s, which is 75 steps: the 25 above and these
    // 50.
    w.steps(50);
    EXPECT_LT(a->object().forward().z, -0.99f) << "faces its way in the end";
}

TEST(NavMeshAgent, MovedAgentsGoOnFromTheirNewPlaceAndSwitchedOffOnesForgetTheirPath) {
    struct Case {
        const char* name;
        std::function<void(NavMeshAgent&, Vec3)> move;
        bool keepsDestination;
    };
    // Moving the object alone keeps the destination. Switching the agent or its object off drops
    // it, and switching it on again does not bring it back.
    const Case cases[] = {
        {"moved by code", [](NavMeshAgent& a, Vec3 to) { a.object().setPosition(to); }, true},
        {"moved while disabled",
         [](NavMeshAgent& a, Vec3 to) {
             a.setEnabled(false);
             a.object().setPosition(to);
             a.setEnabled(true);
         },
         false},
        {"moved while its object was inactive",
         [](NavMeshAgent& a, Vec3 to) {
             a.object().setActive(false);
             a.object().setPosition(to);
             a.object().setActive(true);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir cache;
        NavWorld w(cache.path);
        w.floor();
        w.wall();
        NavMeshAgent* a = w.agent({-8, kTop, -4});
        ASSERT_TRUE(w.nav.build(w.world));
        const Vec3 goal{8, kTop, -4};
        a->setDestination(goal);
        w.steps(50);
        // Over the wall, a little off the ground: it lands on the mesh there.
        const Vec3 jump{0, kTop + 0.3f, 4};
        c.move(*a, jump);
        w.steps(1);
        Vec3 p = a->object().position();
        EXPECT_LT(flatDistance(p, jump), 0.2f) << "not pulled back to where it was";
        EXPECT_NEAR(p.y, kTop, 0.1f) << "stands on the mesh";
        EXPECT_EQ(a->hasDestination(), c.keepsDestination);
        w.steps(400);
        Vec3 end = a->object().position();
        if (c.keepsDestination)
            EXPECT_LT(flatDistance(end, goal), 0.1f) << "reaches the old destination round the wall";
        else
            EXPECT_LT(flatDistance(end, jump), 0.2f) << "stays where it was put";
    }
}

TEST(NavMeshAgent, ReplansOnlyWhenTheDestinationMovesMoreThanAFewCentimetres) {
    TempDir cache;
    NavWorld w(cache.path);
    w.floor();
    NavMeshAgent* a = w.agent({-5, kTop, 0});
    ASSERT_TRUE(w.nav.build(w.world));
    a->setDestination({5, kTop, 0});
    w.steps(2);
    ASSERT_TRUE(a->hasPath());
    a->setDestination({5.03f, kTop, 0});
    EXPECT_TRUE(a->hasPath()) << "kept the planned path";
    // A shift of 0.03 m is dropped altogether: the stored destination keeps its old value, and the
    // agent does not go back to waiting for a path.
    EXPECT_EQ(a->destination(), (Vec3{5, kTop, 0}));
    a->setDestination({5.5f, kTop, 0});
    EXPECT_TRUE(a->pathPending()) << "planning again";
    w.steps(1);
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->remainingDistance(), flatDistance(a->object().position(), {5.5f, kTop, 0}), 0.05f);
}

TEST(NavMeshAgent, ClosedDoorHoldsTheAgentBackUntilOpened) {
    Corridor c;
    NavMeshAgent* a = c.w.agent(c.west);
    ASSERT_TRUE(c.w.nav.build(c.w.world));
    a->setDestination(c.east);
    c.w.steps(300);
    EXPECT_LT(a->object().position().x, -0.3f) << "stays on its side of the door";
    // The destination is not set again. Opening the door must be enough for the agent to find the
    // rest of its way, at most about 16 m, which fits into the 6 s that follow.
    c.obstacle->carving = false;
    c.w.steps(300);
    EXPECT_LT(flatDistance(a->object().position(), c.east), 0.1f);
}

TEST(NavMeshAgent, OffTheMeshItWaitsWithoutAPath) {
    TempDir cache;
    NavWorld w(cache.path);
    w.floor();
    NavMeshAgent* a = w.agent({0, 20, 0});
    ASSERT_TRUE(w.nav.build(w.world));
    // Accepted because the goal lies on the mesh, even though the agent itself is 20 m above it.
    EXPECT_TRUE(a->setDestination({5, kTop, 5})) << "may still be placed later";
    w.steps(10);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    // Infinity keeps a test such as "remaining distance below the stopping distance" from
    // reporting an arrival when there is no path.
    EXPECT_TRUE(std::isinf(a->remainingDistance()));
    EXPECT_EQ(a->object().position(), (Vec3{0, 20, 0}));
    a->object().setPosition({0, kTop, 0});
    w.steps(1);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->setDestination({50, kTop, 50})) << "nothing walkable near that";
}

// Scene files and scripts ------------------------------------------------------------

TEST(NavScript, PathPrintsTheWalkOrNoneAndFailsWithoutAMesh) {
    TempDir cache;
    NavWorld w(cache.path);
    w.world.setScenesDirectory(VEXMOR_TEST_SCENES);
    // Each call makes a new driver on the same runtime, so objects made or loaded by one script
    // are there for the next. The printed text is returned and success goes into ok.
    auto run = [&](const std::string& script, bool& ok) {
        std::ostringstream out;
        ScriptDriver driver(w.rt, out);
        std::istringstream in(script);
        ok = driver.run(in, "nav");
        return out.str();
    };
    bool ok = true;
    std::string out = run("path A B\n", ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(out.find("no object \"A\""), std::string::npos) << out;

    w.world.createObject("A");
    w.world.createObject("B");
    out = run("path A B\n", ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(out.find("has no walkable ground"), std::string::npos) << out;

    // Two rooms with a closed door between them; the scene load builds the mesh.
    out = run("load nav_rooms\n"
              "path Kitchen Hall\n"
              "set Door NavMeshObstacle.carving false\n"
              "frames 3\n"
              "path Kitchen Hall\n"
              "path Kitchen Kitchen\n",
              ok);
    EXPECT_TRUE(ok) << out;
    // No test code called build here: loading the scene did, using the cache directory that
    // NavWorld had set.
    EXPECT_FALSE(w.nav.lastBuild().cacheFile.empty());
    std::istringstream lines(out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    ASSERT_GE(got.size(), 3u) << out;
    // The load, set and frames commands print nothing ahead of the results, so the first three
    // lines are the three path commands in order.
    EXPECT_EQ(got[0], "path Kitchen Hall = none");
    ASSERT_TRUE(got[1].starts_with("path Kitchen Hall = ")) << got[1];
    // The text before the number, "path Kitchen Hall = ", is 20 characters long.
    EXPECT_NEAR(std::stof(got[1].substr(20)), 6.0f, 0.05f) << "straight through the open door";
    // A walk to where one already stands has length 0, which must be told apart from "none".
    EXPECT_EQ(got[2], "path Kitchen Kitchen = 0");
}
