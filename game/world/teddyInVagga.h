#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/render/Renderer.h"

/// The cradle in the nursery. The teddy laid in it fades away, the enemy is
/// sent back to where she starts, and the apparition shows itself; from then
/// on the teddy is never put back in the morning, in this game or any later one.
class teddyInVagga : public engine::Behaviour {
public:
    engine::ObjectRef quennith;        ///< the apparition, switched on at the end of the fade
    engine::ObjectRef teddyTexture;    ///< the teddy being faded, "Teddy(Clone)"
    engine::ObjectRef gameController;  ///< carries startNewDay
    engine::ObjectRef vexmor;          ///< carries EnemyAIVexmor
    bool fadeDown = false;
    std::string shader1;                 ///< the see-through shader the teddy fades with
    engine::Ref<engine::Renderer> rend;  ///< the teddy's renderer
    engine::ObjectRef VexmorStartPos;    ///< where she is put
    bool sendVexmorBack = false;         ///< waits while something still runs on her

    const char* typeName() const override { return "teddyInVagga"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    bool herCaptureRuns() const;
    bool somethingRunsOnHer() const;
    void sendBack();
    void fade(float dt);
};
