#pragma once
#include "engine/core/Behaviour.h"

/// Keeps its object at a fixed offset from goFollow and turns it smoothly
/// toward goFollow's rotation, so a held thing trails the hand a little.
class handObjectMoves : public engine::Behaviour {
public:
    engine::ObjectRef goFollow;
    float speed = 10;  ///< share of the remaining turn per second

    const char* typeName() const override { return "handObjectMoves"; }
    void describe(engine::Fields& f) override {
        f("goFollow", goFollow);
        f("speed", speed);
    }
    void created() override;
    void update() override;

private:
    engine::Vec3 m_offset;  // from goFollow, world axes, taken at start-up
};
