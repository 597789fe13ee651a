#pragma once
#include "engine/core/Behaviour.h"

/// The well's water sways and the pipe's water flows, by moving their textures.
class WaterMovement : public engine::Behaviour {
public:
    engine::ObjectRef waterSurface, pipeWater;  ///< renderers

    const char* typeName() const override { return "WaterMovement"; }
    void describe(engine::Fields& f) override {
        f("waterSurface", waterSurface);
        f("pipeWater", pipeWater);
    }
    void update() override;
};
