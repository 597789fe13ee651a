#pragma once
#include "game/world/NoiseSource.h"

/// The bell by the playhouse door: walking into it rings it (klockaRinger on
/// ljudHolder) and the enemy hears it (marker protocol C). The search timer
/// is left alone.
class klockaTrigger : public NoiseSource {
public:
    engine::ObjectRef ljudHolder;  ///< the bell, carrying klockaRinger

    const char* typeName() const override { return "klockaTrigger"; }
    void describe(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;
};
