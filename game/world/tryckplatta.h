#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// The pressure plate in the secret room: the sliding door opens while the
/// player stands on it and closes when he steps off.
class tryckplatta : public engine::Behaviour {
public:
    engine::ObjectRef slideDoor;    ///< carries doorSlide
    bool ironKlumpOnPlace = false;  ///< weighed down for good
    std::string tryckplattaLjud;    ///< the click when stepped on
    engine::ObjectRef soundHolder;  ///< carries the doorSlide whose sound starts

    const char* typeName() const override { return "tryckplatta"; }
    void describe(engine::Fields& f) override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    void press(bool down);
};
