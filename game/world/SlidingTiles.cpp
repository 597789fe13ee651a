/*
 * Turns taps into slides on a board of tiles. A touch that begins on a tile calls MovePlatta,
 * which takes the first direction whose flag is set and whose cell no sibling holds, and starts a
 * short glide. The side volumes keep the flags: a tile entering one clears its flag, a tile
 * leaving sets it. Further taps are ignored until the glide is over and a physics step has
 * followed.
 */
#include "game/world/SlidingTiles.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace {
constexpr float kStep = 0.5f;   // one cell, in the board's own units
constexpr float kTapReach = 8;  // units from the camera
constexpr const char* kTileTag = "platta";
constexpr int kGlideFrames = 5;

struct Direction {
    bool plattaflyttas::*free;
    engine::Vec3 step;
};
// The order decides when several sides are free: with Upp and V both set and both cells empty, the
// tile moves by -0.5 in z.
const Direction kOrder[] = {{&plattaflyttas::Upp, {0, 0, -kStep}},
                            {&plattaflyttas::H, {-kStep, 0, 0}},
                            {&plattaflyttas::Ner, {0, 0, kStep}},
                            {&plattaflyttas::V, {kStep, 0, 0}}};
}  // namespace

void plattaflyttas::describe(engine::Fields& f) {
    f("Upp", Upp);
    f("H", H);
    f("Ner", Ner);
    f("V", V);
    f("flyttaPlatta", flyttaPlatta);
    f.method("MovePlatta", [this] { MovePlatta(); });
}

void plattaflyttas::MovePlatta() {
    if (m_settling) return;
    engine::Object& self = object();
    for (const Direction& d : kOrder) {
        if (!(this->*d.free)) continue;
        const engine::Vec3 target = self.localPosition() + d.step;
        if (cellTaken(target)) continue;
        // Set before the glide starts, so that cell() already gives the new cell if another tile
        // is tapped in the same frame.
        m_target = target;
        m_settling = m_gliding = true;
        startRoutine(glide(self.localPosition()));
        if (!flyttaPlatta.empty()) world().audio().playAtPoint(flyttaPlatta, self.position(), 1);
        return;
    }
}

engine::Routine plattaflyttas::glide(engine::Vec3 from) {
    for (int i = 1; i <= kGlideFrames; ++i) {
        // Measured from the start each time: the fractions run 0.2, 0.4 and so on to 1, so the
        // last step lands on the target.
        object().setLocalPosition(from + (m_target - from) * (static_cast<float>(i) / kGlideFrames));
        co_await engine::nextFrame();
    }
    m_gliding = false;
}

// Two taps before the side volumes have caught up could otherwise slide two
// tiles into one free cell.
bool plattaflyttas::cellTaken(engine::Vec3 localTarget) const {
    engine::Object* board = object().parent();
    if (!board) return false;
    for (engine::Object* other : board->children()) {
        auto* tile = other->getComponent<plattaflyttas>();
        // The limit is 0.25: a tile one cell away is 0.5 off and does not match, one in or heading
        // for the target is near 0.
        if (tile && tile != this && other->active() && engine::distance(tile->cell(), localTarget) < kStep / 2)
            return true;
    }
    return false;
}

void tileSide::report(const engine::Collider& other, bool free) {
    if (other.object().tag != kTileTag) return;
    if (plattaflyttas* t = tile.get()) t->*side() = free;
}

void movePlatta::update() {
    engine::Object* eye = world().findWithTag("MainCamera");
    auto* camera = eye ? eye->getComponent<engine::Camera>() : nullptr;
    auto* physics = engine::PhysicsWorld::of(world());
    if (!camera || !physics) return;
    const engine::Input& in = world().input();
    for (const engine::Touch& t : in.touches()) {
        if (t.phase != engine::TouchPhase::Began) continue;
        const engine::Ray ray = engine::screenPointToRay(*camera, t.x, t.y, in.screenWidth, in.screenHeight);
        auto hit = physics->raycast(ray, kTapReach);
        if (hit && hit->object->tag == kTileTag)
            if (auto* tile = hit->object->getComponent<plattaflyttas>()) tile->MovePlatta();
    }
}
