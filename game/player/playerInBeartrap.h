#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"

/// The red overlays that show the player is hurt: one when a trap bites,
/// one when he is struck. Each starts opaque and fades out by itself.
class playerInBeartrap : public engine::Behaviour {
public:
    engine::Ref<engine::ScreenPicture> bloodScreen, bloodScreenHit;
    engine::ObjectRef bloodScreenTexture, bloodScreenHitTexture;  ///< their objects
    bool bloodON = false, bloodHitON = false;                     ///< fading

    const char* typeName() const override { return "playerInBeartrap"; }
    void describe(engine::Fields& f) override;
    void update() override;

    void playerStuck();
    void playerHit();
};
