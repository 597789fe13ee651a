#pragma once
#include "engine/core/Behaviour.h"

/// A low passage: while the player is inside, the crouch button is gone, so
/// he cannot stand up under the low ceiling.
class hideCrouchButton : public engine::Behaviour {
public:
    engine::ObjectRef crouchButton;

    const char* typeName() const override { return "hideCrouchButton"; }
    void describe(engine::Fields& f) override { f("crouchButton", crouchButton); }
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

/// The crawl hole: a low passage that also hides him from her while he is in it.
class crawlHoleTrigger : public engine::Behaviour {
public:
    engine::ObjectRef vexmor;      ///< carries EnemyAIVexmor
    engine::ObjectRef vexmorEyes;  ///< her sight; the duct switches it off
    engine::ObjectRef crouchButton;

    const char* typeName() const override { return "crawlHoleTrigger"; }
    void describe(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override { playerInside(other, true); }
    void onTriggerExit(engine::Collider& other) override { playerInside(other, false); }

protected:
    /// The duct also closes her eyes while he is in it.
    virtual bool blindsHer() const { return false; }

private:
    void playerInside(engine::Collider& other, bool inside);
};

/// The ventilation duct: the crawl hole, with her eyes off while he is inside.
class crawlVentilTrumma : public crawlHoleTrigger {
public:
    const char* typeName() const override { return "crawlVentilTrumma"; }

protected:
    bool blindsHer() const override { return true; }
};
