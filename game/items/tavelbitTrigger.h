#pragma once
#include "engine/core/Behaviour.h"

/// The picture frame's volume: walking into it with a picture piece in the
/// hand puts the piece into the frame, no press needed.
class tavelbitTrigger : public engine::Behaviour {
public:
    engine::ObjectRef checkTavelbitar;                     ///< carries pickUp
    engine::ObjectRef checkTavla;                          ///< carries startNewDay
    engine::ObjectRef tb1Ram, tb2Ram, tb3Ram, tb4Ram;      ///< the pieces in the frame
    engine::ObjectRef tb1Hand, tb2Hand, tb3Hand, tb4Hand;  ///< the same objects as the hands' tb1 .. tb4
    engine::ObjectRef dropObjectButton, mittenRing;
    engine::ObjectRef soundHolder;  ///< carries soundEffects

    const char* typeName() const override { return "tavelbitTrigger"; }
    void describe(engine::Fields& f) override;
    void onTriggerStay(engine::Collider& other) override;
};
