#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"

/// The crouch button: each lift of a finger on it toggles between standing
/// and crouching, which changes the capsule, the head height, the speeds and
/// the button's picture.
class playerCrawl : public engine::Behaviour {
public:
    engine::ObjectRef player;       ///< capsule and movement
    engine::ObjectRef playerHead;   ///< the camera's parent, moved up and down
    engine::ObjectRef soundHolder;  ///< carries soundEffects
    bool PlayerHukarSig = false;    ///< crouching
    std::string standTexture, crouchTexture;
    engine::Ref<engine::ScreenPicture> button;

    const char* typeName() const override { return "playerCrawl"; }
    void describe(engine::Fields& f) override;
    void update() override;

    /// Back on his feet whatever he was doing, with the standing-up sound.
    void standUp();
    void crouch();
};
