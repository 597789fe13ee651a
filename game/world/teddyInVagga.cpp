/*
 * Turns the teddy entering the trigger into two pending jobs, kept in sendVexmorBack and fadeDown,
 * which update works off in later frames. The two wait on different things: the fade pauses while
 * she is capturing the player, while sending her back waits for anything at all that runs on her.
 * They can therefore finish in either order.
 */
#include "game/world/teddyInVagga.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/SettingsStore.h"
#include "game/days/DayEndSequence.h"
#include "game/days/startNewDay.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/Switch.h"

namespace {
// Alpha lost per second, so a teddy that starts at alpha 1 is gone after about 3.3 seconds.
constexpr float kFadePerSecond = 0.3f;
constexpr const char* kTeddy = "Teddy(Clone)";

bool aDayEndRunsOn(const engine::Object* o) {
    if (!o) return false;
    for (auto& c : o->components())
        if (auto* end = dynamic_cast<const DayEndSequence*>(c.get()); end && end->running()) return true;
    return false;
}
}  // namespace

void teddyInVagga::describe(engine::Fields& f) {
    f("quennith", quennith);
    f("teddyTexture", teddyTexture);
    f("gameController", gameController);
    f("vexmor", vexmor);
    f("fadeDown", fadeDown);
    f("shader1", shader1);
    f("rend", rend);
    f("VexmorStartPos", VexmorStartPos);
    f("sendVexmorBack", sendVexmorBack);
}

void teddyInVagga::created() {
    shader1 = "Mobile/Transparent/Vertex Color";
}

bool teddyInVagga::herCaptureRuns() const {
    auto* brain = engine::componentOn<EnemyAIVexmor>(vexmor);
    return brain && brain->playerGetCaught;
}

// Switching her off would stop a knock-out, a capture or an inspection
// midway, and leave her frozen or the day without an end.
bool teddyInVagga::somethingRunsOnHer() const {
    engine::Object* her = vexmor.get();
    auto* brain = engine::componentOn<EnemyAIVexmor>(vexmor);
    return herCaptureRuns() || (her && world().routinesRunningOn(*her)) || (brain && brain->vexmorLookUnderBed) ||
           aDayEndRunsOn(gameController.get());
}

void teddyInVagga::onTriggerEnter(engine::Collider& other) {
    // An entry during a capture is ignored with the tag left on, so a later entry can still count.
    if (other.object().tag != "teddy" || !vexmor || herCaptureRuns()) return;
    // Without its tag the same teddy cannot start the sequence a second time.
    other.object().tag = "Untagged";
    fadeDown = true;
    sendVexmorBack = true;
    if (auto* days = engine::componentOn<startNewDay>(gameController)) days->quennithAppeard = true;
}

void teddyInVagga::update() {
    if (sendVexmorBack && !somethingRunsOnHer()) sendBack();
    if (fadeDown && !herCaptureRuns()) fade(world().time().deltaTime);
}

void teddyInVagga::sendBack() {
    // Cleared before the null check, so an enemy that no longer exists is not retried every frame.
    sendVexmorBack = false;
    engine::Object* her = vexmor.get();
    if (!her) return;
    her->setActive(false);
    if (engine::Object* start = VexmorStartPos.get()) her->setPosition(start->position());
    her->setActive(true);
}

void teddyInVagga::fade(float dt) {
    engine::Object* teddy = world().find(kTeddy);
    if (!teddy) return;  // nothing to fade until the teddy lies there
    teddyTexture = teddy->ref();
    auto* r = teddy->getComponent<engine::Renderer>();
    if (!r) return;
    rend = engine::Ref<engine::Renderer>(teddy->slot(), r);
    r->material.shader = shader1;
    r->material.color.a -= kFadePerSecond * dt;
    // At 50 frames a second each pass takes 0.006 off alpha; until it reaches zero the method
    // returns here and goes on next frame. The steps below run once, because fadeDown is cleared
    // first.
    if (r->material.color.a > 0) return;
    fadeDown = false;
    setActive(quennith, true);
    world().destroy(teddy);
    world().settings().setInt("teddyInPlace", 1);
}
