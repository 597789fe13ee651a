#pragma once
#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"

/// Her eyes: a camera in her head that sees the player when he is in view,
/// in range and not hidden behind anything. Writes the brain's seePlayer.
class EnemyEye : public engine::Behaviour {
public:
    int layerMask = 1024;  ///< inverted at start-up: everything but layer 10
    engine::ObjectRef myTransform;  ///< where the line of sight starts
    engine::ObjectRef target;       ///< the player's body
    engine::Ref<engine::Camera> cam;
    engine::ObjectRef vexmor;
    float seeRange = 0;  ///< squared metres
    engine::ObjectRef playerCrouch;  ///< carries playerCrawl

    const char* typeName() const override { return "EnemyEye"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void update() override;
};

/// A volume in front of her: a player she already has close by is seen.
class vexmorSeePlayerTrigger : public engine::Behaviour {
public:
    engine::ObjectRef vexmor;

    const char* typeName() const override { return "vexmorSeePlayerTrigger"; }
    void describe(engine::Fields& f) override { f("vexmor", vexmor); }
    void onTriggerStay(engine::Collider& other) override { seeNearPlayer(other); }
    void onTriggerExit(engine::Collider& other) override { seeNearPlayer(other); }

private:
    void seeNearPlayer(engine::Collider& other);
};
