#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// The volume under the guillotine's blade. Every cut is heard by the enemy;
/// a melon lying there is cut and shows what was inside. The lever can be
/// pulled again 1.6 s after the blade came down.
class giljotinTrigger : public engine::Behaviour {
public:
    engine::ObjectRef melon, deladMelon;  ///< the whole and the cut melon
    engine::ObjectRef Vexmor;             ///< carries EnemyAIVexmor
    engine::TemplateRef spawnObject;      ///< the noise marker
    std::string ObjectLjud;               ///< the cut, on the own audio source
    bool meloninPlace = false;            ///< set when the player lays the melon
    engine::ObjectRef spak;               ///< the lever
    engine::ObjectRef keyShow;            ///< what the cut melon reveals

    const char* typeName() const override { return "giljotinTrigger"; }
    void describe(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine cut();
    void cutMelon();
};
