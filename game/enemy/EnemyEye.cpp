#include "game/enemy/EnemyEye.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ray.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/Difficulty.h"
#include "game/frame/Tags.h"
#include "game/player/playerCrawl.h"

namespace {

// Squared sight ranges: crouching and hiding each shorten her sight.
float sightRange(game::Difficulty d, bool crouching, bool hiding) {
    // On Normal, crouching while hiding gives 700 - 400 = 300, a range of about 17 metres against
    // about 26 in the open.
    int shortened = (crouching ? 1 : 0) + (hiding ? 1 : 0);
    switch (d) {
        case game::Difficulty::Easy: return 200.0f - 50.0f * static_cast<float>(shortened);
        case game::Difficulty::Hard:
        case game::Difficulty::Extreme: return 800.0f - 200.0f * static_cast<float>(shortened);
        case game::Difficulty::Normal: break;
    }
    return 700.0f - 200.0f * static_cast<float>(shortened);
}

// Viewport x and y run from 0 to 1 across the picture. The test on z is needed because a point
// behind the camera can also project into that square.
bool inView(engine::Vec3 v) { return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0; }

}  // namespace

void EnemyEye::describe(engine::Fields& f) {
    f("layerMask", layerMask);
    f("myTransform", myTransform);
    f("target", target);
    f("cam", cam);
    f("vexmor", vexmor);
    f("seeRange", seeRange);
    f("playerCrouch", playerCrouch);
}

void EnemyEye::created() {
    layerMask = ~layerMask;
    if (auto* c = object().getComponent<engine::Camera>()) cam = engine::Ref<engine::Camera>(object().slot(), c);
}

void EnemyEye::update() {
    auto* brain = engine::componentOn<EnemyAIVexmor>(vexmor);
    auto* physics = engine::PhysicsWorld::of(world());
    if (!brain || !physics || !cam || !target || !myTransform) return;
    const engine::Input& input = world().input();
    engine::Vec3 from = myTransform->position(), to = target->position();
    engine::Vec3 view = engine::worldToViewportPoint(*cam.get(), to, input.screenWidth, input.screenHeight);
    float d2 = engine::dot(to - from, to - from);
    auto* crawl = engine::componentOn<playerCrawl>(playerCrouch);
    bool crouching = crawl && crawl->PlayerHukarSig;
    seeRange = sightRange(game::readDifficulty(world().settings()), crouching, brain->playerHiding);
    const bool near = d2 < seeRange;
    const bool inOpen = !brain->playerInPrison && !brain->playerInHole;
    // Whatever the line meets, she can only lose sight of him or keep what
    // she saw, unless he is near, in view and in the open: not seeing him,
    // she has nothing to lose and the line is not cast.
    if (!brain->seePlayer && !(near && inView(view) && inOpen)) return;
    auto hit = physics->linecast(from, to, static_cast<std::uint32_t>(layerMask));
    if (!hit) return;
    if (hit->object->name != target->name) {
        brain->seePlayer = false;  // the view is blocked
        return;
    }
    if (!near) return;  // too far: keep what she last saw
    if (!inView(view))
        brain->seePlayer = false;
    else if (inOpen)
        brain->seePlayer = true;
}

void vexmorSeePlayerTrigger::seeNearPlayer(engine::Collider& other) {
    auto* brain = engine::componentOn<EnemyAIVexmor>(vexmor);
    if (brain && isPlayer(other) && brain->playerNearVexmor) brain->seePlayer = true;
}
