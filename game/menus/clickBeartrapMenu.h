#pragma once
#include "engine/core/Behaviour.h"

/// The bear trap on the main menu: a finger landing on it snaps it shut, once.
class clickBeartrapMenu : public engine::Behaviour {
public:
    engine::ObjectRef beartrapOpen, beartrapClose;  ///< the two pictures of the trap
    engine::ObjectRef SoundHolder;                  ///< carries ButtonClicks
    bool beartrapOK = false;                        ///< snapped

    const char* typeName() const override { return "clickBeartrapMenu"; }
    void describe(engine::Fields& f) override;
    void update() override;
};
