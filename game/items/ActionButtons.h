#pragma once
#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"

/// The contextual buttons: each only raises a request flag on the component
/// that does the work, which clears it once served. None plays a click.
/// Who shows and hides them is the working component's business.
class RequestButton : public engine::Behaviour {
public:
    engine::ObjectRef holder;  ///< carries the component the button drives

    void describe(engine::Fields& f) override { f(holderField(), holder); }
    void update() override;

protected:
    RequestButton(engine::TouchPhase phase, const char* type, const char* flag)
        : m_phase(phase), m_type(type), m_flag(flag) {}
    virtual const char* holderField() const = 0;

private:
    engine::TouchPhase m_phase;
    const char* m_type;
    const char* m_flag;
};

/// Take or use what the player looks at.
class SeeObjects : public RequestButton {
public:
    SeeObjects() : RequestButton(engine::TouchPhase::Ended, "pickUp", "PickUp") {}
    const char* typeName() const override { return "SeeObjects"; }
    const char* holderField() const override { return "handHolder"; }
};

/// Put the held item down.
class dropObjects : public RequestButton {
public:
    dropObjects() : RequestButton(engine::TouchPhase::Ended, "pickUp", "dropObject") {}
    const char* typeName() const override { return "dropObjects"; }
    const char* holderField() const override { return "handHolder"; }
};

/// Lay the plank across its hole.
class placePlankaHole : public RequestButton {
public:
    placePlankaHole() : RequestButton(engine::TouchPhase::Began, "pickUp", "placeObject") {}
    const char* typeName() const override { return "placePlankaHole"; }
    const char* holderField() const override { return "handHolder"; }
};

/// Fire the crossbow.
class shootArrowButton : public RequestButton {
public:
    shootArrowButton() : RequestButton(engine::TouchPhase::Began, "ShootArrow", "shooting") {}
    const char* typeName() const override { return "shootArrowButton"; }
    const char* holderField() const override { return "shootHolder"; }
};

/// Fire the shotgun.
class shootGunButton : public RequestButton {
public:
    shootGunButton() : RequestButton(engine::TouchPhase::Began, "shootGun", "shooting") {}
    const char* typeName() const override { return "shootGunButton"; }
    const char* holderField() const override { return "shootHolder"; }
};
