/*
 * Switches the player between two fixed postures, each held as one constant, so that a toggle
 * changes capsule, speeds, flags, head and sound together. update() turns lifted fingers into
 * calls of standUp() or crouch(), and both go through take(). PlayerHukarSig decides the next
 * toggle and the button's picture.
 */
#include "game/player/playerCrawl.h"

#include "engine/physics/CharacterController.h"
#include "game/audio/soundEffects.h"
#include "game/frame/TouchButton.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/Posture.h"

namespace {
struct Posture {
    float height;
    posture::Speeds speeds;
    bool crouching;
    engine::Vec3 head;
    const char* sound;
};
constexpr Posture kStanding{posture::kStandingHeight, posture::kWalking, false, posture::kStandingHead, "standUp"};
constexpr Posture kCrouched{posture::kCrouchedHeight, posture::kCrouching, true, posture::kCrouchedHead, "hukarSig"};

// A missing capsule, head or sound bank skips only its own part; PlayerHukarSig is set regardless.
void take(playerCrawl& c, const Posture& p) {
    if (auto* cc = engine::componentOn<engine::CharacterController>(c.player)) cc->setHeight(p.height);
    auto* movement = engine::componentOn<FPSControllerNEW>(c.player);
    posture::setSpeeds(movement, p.speeds);
    if (movement) movement->playerCrouch = p.crouching;
    if (engine::Object* head = c.playerHead.get()) head->setLocalPosition(p.head);
    c.PlayerHukarSig = p.crouching;
    if (auto* bank = engine::componentOn<soundEffects>(c.soundHolder)) bank->play(p.sound);
}
}  // namespace

void playerCrawl::describe(engine::Fields& f) {
    f("player", player);
    f("playerHead", playerHead);
    f("soundHolder", soundHolder);
    f("PlayerHukarSig", PlayerHukarSig);
    f("standTexture", standTexture);
    f("crouchTexture", crouchTexture);
    f("button", button);
    f.method("standUp", [this] { standUp(); });
    f.method("crouch", [this] { crouch(); });
}

void playerCrawl::standUp() {
    take(*this, kStanding);
}
void playerCrawl::crouch() {
    take(*this, kCrouched);
}

void playerCrawl::update() {
    // Toggles once per lifted finger, so two lifts in one frame end in the posture he started
    // from.
    for (int n = touchButton::touchesOn(*this, engine::TouchPhase::Ended); n > 0; --n) {
        if (PlayerHukarSig)
            standUp();
        else
            crouch();
    }
    // Written every frame after the toggles, so the picture also follows a standUp() or crouch()
    // called from elsewhere.
    if (button) button->texture = PlayerHukarSig ? crouchTexture : standTexture;
}
