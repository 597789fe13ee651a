/*
 * Runs the well's winch around one shared flag, playerHoldButton. The touch button sets it while a
 * finger is on it, and playerVevar::update winds only while it is set and the view ray meets the
 * crank. Winding sets PlayerVevar on the sound object, whose own update starts and stops the clip.
 * The rope's end entering the stop volume sets noMoreVev, which ends the winding.
 */
#include "game/world/Well.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/frame/Switch.h"
#include "game/frame/TouchButton.h"

namespace {
constexpr float kRayLength = 4;
constexpr float kTurnPerFrame = 2.5f;  // degrees, whatever the frame rate
constexpr float kRopeSpeed = 0.5f;     // units per second

void setWinding(const engine::ObjectRef& sound, bool winding) {
    if (auto* s = engine::componentOn<vevarBrunnLjud>(sound)) s->PlayerVevar = winding;
}

void turn(engine::Object* o) {
    if (o) o->setLocalRotation(o->localRotation() * engine::Quat::angleAxis(kTurnPerFrame, {0, 0, 1}));
}
}  // namespace

void playerVevar::describe(engine::Fields& f) {
    f("layerMask", layerMask);
    f("playerHoldButton", playerHoldButton);
    f("brunnsVevButton", brunnsVevButton);
    f("doorRay", doorRay);
    f("rope", rope);
    f("winch", winch);
    f("noMoreVev", noMoreVev);
    f("vevInPlace", vevInPlace);
    f("brunnsLjud", brunnsLjud);
}

void playerVevar::letGo() {
    playerHoldButton = false;
    setWinding(brunnsLjud, false);
}

void playerVevar::update() {
    engine::Object* eye = doorRay.get();
    auto* physics = engine::PhysicsWorld::of(world());
    if (!vevInPlace || noMoreVev || !eye || !physics) return;
    // created() has inverted the mask: the default 256, bit 8, became -257, which the cast turns
    // into 0xFFFFFEFF.
    auto hit = physics->raycast(eye->position(), eye->forward(), kRayLength, static_cast<std::uint32_t>(layerMask));
    const std::string tag = hit ? hit->object->tag : "";
    if (tag == "brunnsvev") {
        setActive(brunnsVevButton, true);
        if (!playerHoldButton) return;
        // Crank and drum turn per frame, the rope moves by elapsed time: 60 frames a second give
        // 150 degrees and 0.5 units each second, 30 frames give 75 degrees and still 0.5 units.
        turn(hit->object);
        turn(winch.get());
        if (engine::Object* r = rope.get())
            r->setPosition(r->position() - r->forward() * (kRopeSpeed * world().time().deltaTime));
        setWinding(brunnsLjud, true);
    } else if (!hit || tag == "grus" || tag == "Untagged") {
        // A hit with a tag not named here changes neither the button nor the hold.
        setActive(brunnsVevButton, false);
        letGo();
    }
}

void vevarBrunnLjud::describe(engine::Fields& f) {
    f("vevLjud", vevLjud);
    f("PlayerVevar", PlayerVevar);
    f("soundPlaying", soundPlaying);
    f.method("vevar", [this] { vevar(); });
    f.method("vevarInte", [this] { vevarInte(); });
}

void vevarBrunnLjud::update() {
    auto* source = object().getComponent<engine::AudioSource>();
    if (!source) return;
    if (PlayerVevar) {
        // PlayerVevar stays set through the whole winding; without this check the clip would start
        // over every frame.
        if (soundPlaying) return;
        soundPlaying = true;
        source->clip = vevLjud;
        source->play();
    } else {
        source->stop();
        soundPlaying = false;
    }
}

void vevarBrunnLjud::vevar() {
    if (PlayerVevar) return;
    PlayerVevar = true;
    if (auto* source = object().getComponent<engine::AudioSource>()) {
        source->clip = vevLjud;
        source->play();
    }
}

void vevarBrunnLjud::vevarInte() {
    if (!PlayerVevar) return;
    PlayerVevar = false;
    if (auto* source = object().getComponent<engine::AudioSource>()) source->stop();
}

void vevaBrunnsVev::update() {
    auto* winch = engine::componentOn<playerVevar>(brunnsVevScriptHolder);
    if (!winch) return;
    using engine::TouchPhase;
    // Ended and cancelled touches are not counted, so lifting the last finger lets go in that same
    // frame.
    const int fingersOn = touchButton::touchesOn(*this, TouchPhase::Began) +
                          touchButton::touchesOn(*this, TouchPhase::Moved) +
                          touchButton::touchesOn(*this, TouchPhase::Stationary);
    if (fingersOn > 0) {
        winch->playerHoldButton = true;
    } else if (winch->playerHoldButton) {
        winch->playerHoldButton = false;
        setWinding(brunnsLjud, false);
    }
}

void stopRopeTrigger::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag != "stoprope") return;
    if (auto* winch = engine::componentOn<playerVevar>(vevaHolder)) {
        winch->noMoreVev = true;
        // Cleared here because playerVevar::update returns early once noMoreVev is set and no
        // longer reaches letGo(); the button and the sound are switched off below for the same
        // reason.
        winch->playerHoldButton = false;
    }
    if (engine::Object* crank = vev.get()) crank->tag = "Untagged";
    setActive(vevButton, false);
    setWinding(brunnsLjud, false);
}
