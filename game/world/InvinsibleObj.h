#pragma once
#include "engine/core/Behaviour.h"

/// See-through things drawn right after the solid geometry (queue 2002), so
/// what stands behind them is already there.
class InvinsibleObj : public engine::Behaviour {
public:
    static constexpr int kQueue = 2002;

    const char* typeName() const override { return "InvinsibleObj"; }
    void created() override;
};
