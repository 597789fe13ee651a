#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"

class EnemyAIVexmor;

/// The hide buttons of the three beds, the two coffins and the car:
/// ended-touch buttons whose state is whether the player is in that place.
/// Going in swaps the walking player for the place's own view, tells the
/// enemy where he is and hides the controls; coming out undoes it. The end
/// of a day puts them back to outside.
class HideButton : public engine::Behaviour {
public:
    engine::ObjectRef player;       ///< the walking player
    engine::ObjectRef vexmor;       ///< carries EnemyAIVexmor
    engine::ObjectRef view;         ///< the hiding view, active only while hiding
    engine::ObjectRef underBedCam;  ///< the view's camera, turned on entry
    engine::ObjectRef coffinLock;   ///< the lid (coffins only)
    bool PlayerHiding = false;      ///< the player is in this place
    engine::ObjectRef joystick, crouchButton, dropButtonHolder, shootButtonHolder, shootGunButtonHolder;
    engine::ObjectRef pickupButton, openDoorButton, mittenRing;  ///< hidden on entry only
    engine::ObjectRef soundHolder;                               ///< carries soundEffects
    std::string hideTexture, UnhideTexture;
    engine::Ref<engine::ScreenPicture> button;
    float lockRotXNer = 0, lockRotXUpp = 0;  ///< lid angle closed and open, degrees

    void describe(engine::Fields& f) override;
    void created() override { PlayerHiding = false; }
    void update() override;

protected:
    /// What differs between the six places.
    struct Place {
        const char* viewField;  ///< "underBed" or "inCoffin"
        bool EnemyAIVexmor::*kind;
        bool EnemyAIVexmor::*which;
        float entryYaw, leavingYaw;  ///< degrees: the view's on entry, the player's on leaving
        bool lid;
        const char* enterSound;
        const char* leaveSound;
    };
    explicit HideButton(const Place& place) : m_place(place) {}

private:
    void enter();
    void leave();
    void setEnemyFlags(bool hiding) const;
    void setLid(float angle) const;
    void sound(const char* operation) const;

    Place m_place;
};

class bedButton : public HideButton {
public:
    bedButton();
    const char* typeName() const override { return "bedButton"; }
};
class bedButton2 : public HideButton {
public:
    bedButton2();
    const char* typeName() const override { return "bedButton2"; }
};
class bedButton3 : public HideButton {
public:
    bedButton3();
    const char* typeName() const override { return "bedButton3"; }
};
class coffinButton : public HideButton {
public:
    coffinButton();
    const char* typeName() const override { return "coffinButton"; }
};
class coffinButtonBackyard : public HideButton {
public:
    coffinButtonBackyard();
    const char* typeName() const override { return "coffinButtonBackyard"; }
};
class insideCarButton : public HideButton {
public:
    insideCarButton();
    const char* typeName() const override { return "insideCarButton"; }
};

/// Puts a hide button back to outside and switches it off.
void leaveHidingPlace(const engine::ObjectRef& button);
