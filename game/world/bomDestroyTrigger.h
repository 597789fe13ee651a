#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// The sauna's door bar breaks when something tagged "bomdestroyer" hits it:
/// it falls, the door no longer counts as barred, and the bar is gone 10 s later.
class bomDestroyTrigger : public engine::Behaviour {
public:
    std::string taBortPlanka;  ///< the breaking sound, once
    bool soundPlaying = false;
    engine::ObjectRef vexmor;  ///< carries EnemyAIVexmor, and with it the sauna door

    const char* typeName() const override { return "bomDestroyTrigger"; }
    void describe(engine::Fields& f) override {
        f("taBortPlanka", taBortPlanka);
        f("soundPlaying", soundPlaying);
        f("vexmor", vexmor);
    }
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine removeLater();
};
