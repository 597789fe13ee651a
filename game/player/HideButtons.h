#pragma once
#include "engine/core/Behaviour.h"

/// The hide buttons of the three beds, the two coffins and the car: ended-touch
/// buttons whose state is whether the player is in that place. The end of a
/// day puts them back to outside.
class HideButton : public engine::Behaviour {
public:
    bool PlayerHiding = false;  ///< the player is in this place

    void describe(engine::Fields& f) override { f("PlayerHiding", PlayerHiding); }
    void created() override { PlayerHiding = false; }
};

class bedButton : public HideButton {
public:
    const char* typeName() const override { return "bedButton"; }
};
class bedButton2 : public HideButton {
public:
    const char* typeName() const override { return "bedButton2"; }
};
class bedButton3 : public HideButton {
public:
    const char* typeName() const override { return "bedButton3"; }
};
class coffinButton : public HideButton {
public:
    const char* typeName() const override { return "coffinButton"; }
};
class coffinButtonBackyard : public HideButton {
public:
    const char* typeName() const override { return "coffinButtonBackyard"; }
};
class insideCarButton : public HideButton {
public:
    const char* typeName() const override { return "insideCarButton"; }
};

/// Puts a hide button back to outside and switches it off.
void leaveHidingPlace(const engine::ObjectRef& button);
