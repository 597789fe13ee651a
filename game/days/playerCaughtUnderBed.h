#pragma once
#include "game/days/DayEndSequence.h"

/// The end of a day after the enemy found the player under a bed. The enemy
/// asks for it through EndDayUnderBed, but the sequence runs on this
/// component: it switches her off halfway, which would end a routine of hers.
class playerCaughtUnderBed : public DayEndSequence {
public:
    float fadeBlackSpeed2 = 1;
    engine::ObjectRef allBedButtons;
    engine::ObjectRef dropButton;

    const char* typeName() const override { return "playerCaughtUnderBed"; }
    void describe(engine::Fields& f) override;

    /// Starts the sequence here unless a day is already ending.
    void EndDayUnderBed();
    bool running() const override { return m_running.running(); }

private:
    engine::Routine underBedSequence();

    engine::RoutineHandle m_running;
};
