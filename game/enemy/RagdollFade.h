#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/render/Renderer.h"

/// On a fallen body of hers. It lies still for a while (15 s on Extreme,
/// fadeStartTime otherwise), then fades out over timerCount seconds, starts
/// her restart countdown and removes itself. A deadly fall of the player cuts
/// the wait short.
class RagdollFade : public engine::Behaviour {
public:
    engine::ObjectRef gameController;  ///< found by name when created
    bool ragdollFade = false;          ///< fading now
    std::string shader1, shader2;      ///< shader2: the see-through one it fades with
    engine::Ref<engine::Renderer> rend;
    engine::ObjectRef ragdollTexture, leg1Texture, leg2Texture, Hair, Eyes, Tand, Bat;
    float fadeStartTime = 10;  ///< seconds it lies before fading, except on Extreme
    float timerCount = 5;      ///< seconds of fading left

    const char* typeName() const override { return "RagdollFade"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void update() override;

private:
    engine::Routine waitThenFade();
};
