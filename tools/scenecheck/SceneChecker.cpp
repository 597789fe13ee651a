/*
 * Loads a scene into a world and compares it with what the game requires of it, gathering every
 * mismatch as a line of text. runSceneCheck does the loading, hands the world to checkScene, then
 * prints the result and turns it into 0 or 1. checkScene runs the name, waypoint and player start
 * checks in turn; they share nothing but the world and the problem list they append to, and none
 * stops the next. The scene must be loaded before checkScene is called, since it only looks at the
 * objects already there.
 */
#include "tools/scenecheck/SceneChecker.h"

#include <algorithm>
#include <limits>
#include <map>
#include <ostream>

#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/geometry/Primitives.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/sceneRequirements.h"

namespace {

std::string paths(const std::vector<engine::Object*>& objects) {
    std::string s;
    for (auto* o : objects) s += (s.empty() ? "" : ", ") + o->path();
    return s;
}

// Starts inside out, lo at the largest float and hi at the lowest, so the first add sets both
// corners. A box that never got a point overlaps nothing.
struct Box {
    engine::Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    engine::Vec3 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    void add(engine::Vec3 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // Strict comparisons: boxes that merely touch, one ending at x = 1 where the other starts, do
    // not overlap.
    bool overlaps(const Box& o) const {
        return lo.x < o.hi.x && hi.x > o.lo.x && lo.y < o.hi.y && hi.y > o.lo.y && lo.z < o.hi.z && hi.z > o.lo.z;
    }
};

void checkNames(engine::World& world, const game::SceneRequirements& r, std::vector<std::string>& problems) {
    for (const std::string& name : r.uniqueNames) {
        auto found = world.findAllNamed(name);
        if (found.empty())
            problems.push_back("missing \"" + name + "\"");
        else if (found.size() > 1)
            problems.push_back("\"" + name + "\" must be unique but occurs " + std::to_string(found.size()) + " times: " + paths(found));
    }
    for (const std::string& name : r.names)
        if (world.findAllNamed(name).empty()) problems.push_back("missing \"" + name + "\"");
    for (const std::string& tag : r.tags)
        if (std::none_of(world.objects().begin(), world.objects().end(), [&](auto& o) { return o->tag == tag; }))
            problems.push_back("no object is tagged \"" + tag + "\"");
    for (const std::string& name : r.templates)
        if (!world.hasTemplate(name)) problems.push_back("no template \"" + name + "\"");
}

void checkWaypoints(engine::World& world, const game::SceneRequirements& r, std::vector<std::string>& problems) {
    // Without required waypoints a scene may lack a navigation mesh and still pass.
    if (r.waypoints.empty()) return;
    auto* nav = world.system<engine::NavMeshSystem>();
    if (!nav || !nav->hasMesh()) {
        problems.push_back("the scene has no navigation mesh, so no waypoint can be reached");
        return;
    }
    // Only waypoints found on the mesh go in, so one that is off it is reported once and not again
    // as unreachable. With fewer than two entries no path is tried.
    std::vector<std::pair<std::string, engine::Object*>> points;
    for (const std::string& name : r.waypoints) {
        auto found = world.findAllNamed(name);
        if (found.empty()) continue;  // reported by the name check when required there
        // Where several objects share the name, only the first is tested.
        engine::Object* o = found.front();
        if (!nav->isOnMesh(o->position(), 0.5f))
            problems.push_back("waypoint \"" + o->path() + "\" is off the navigation mesh");
        else
            points.push_back({name, o});
    }
    // Reachability is symmetric on this mesh; every pair from the first is enough to show a split.
    for (std::size_t i = 1; i < points.size(); ++i)
        if (!nav->pathLength(points[0].second->position(), points[i].second->position()))
            problems.push_back("no path from \"" + points[0].first + "\" to \"" + points[i].first + "\"");
}

void checkPlayerStart(engine::World& world, const game::SceneRequirements& r, std::vector<std::string>& problems) {
    if (r.playerStart.empty()) return;
    auto found = world.findAllNamed(r.playerStart);
    if (found.empty()) return;
    engine::Object* player = found.front();
    auto* cc = player->getComponent<engine::CharacterController>();
    if (!cc) {
        problems.push_back("\"" + player->path() + "\" has no CharacterController");
        return;
    }
    // The capsule's box, lifted off the floor it stands on.
    engine::Vec3 c = player->position() + cc->center();
    float half = cc->height() / 2;
    // With height 2 and centre y = 1 above a player at y = 0, the box spans y 0.05 to 2, so a
    // floor whose top is at 0 stays clear of it.
    Box capsule{{c.x - cc->radius(), c.y - half + 0.05f, c.z - cc->radius()}, {c.x + cc->radius(), c.y + half, c.z + cc->radius()}};
    for (auto& o : world.objects()) {
        if (o.get() == player || !o->active()) continue;
        for (auto& comp : o->components()) {
            auto* col = dynamic_cast<engine::Collider*>(comp.get());
            if (!col || !col->enabled() || col->isTrigger() || dynamic_cast<engine::CharacterController*>(col)) continue;
            engine::TriangleMesh mesh;
            if (!engine::appendColliderTriangles(*col, mesh)) continue;
            // A fresh box for each collider, so an object with two overlapping colliders is listed
            // twice. Bounding boxes are compared, not surfaces: a slanted wall can be reported
            // although its triangles miss the capsule.
            Box box;
            for (const engine::Vec3& p : mesh.positions) box.add(p);
            if (box.overlaps(capsule)) problems.push_back("\"" + o->path() + "\" overlaps the player's start");
        }
    }
}

}  // namespace

int runSceneCheck(engine::World& world, const std::string& scene, std::ostream& out) {
    try {
        // Only a SceneError is turned into a printed line and 1; other exceptions reach the
        // caller.
        world.loadSceneNow(scene);
    } catch (const engine::SceneError& e) {
        out << e.what() << "\n";
        return 1;
    }
    auto problems = checkScene(world, game::sceneRequirements(scene));
    for (const std::string& p : problems) out << scene << ": " << p << "\n";
    out << scene << ": " << (problems.empty() ? "ok" : std::to_string(problems.size()) + " problems") << " ("
        << world.objects().size() << " objects)\n";
    return problems.empty() ? 0 : 1;
}

std::vector<std::string> checkScene(engine::World& world, const game::SceneRequirements& r) {
    std::vector<std::string> problems;
    checkNames(world, r, problems);
    checkWaypoints(world, r, problems);
    checkPlayerStart(world, r, problems);
    return problems;
}
