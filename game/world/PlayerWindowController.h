#pragma once
#include "engine/core/Behaviour.h"

class openDoors;

/// The window the player climbs through: a short camera move while the
/// player is switched off, then he stands on the other side. It lives on a
/// house object, not on the player, so the move always finishes.
class PlayerWindowController : public engine::Behaviour {
public:
    engine::ObjectRef player, vexmor, window, camIndoor, camOutdoor, PlayerOutPos, PlayerInPos;
    engine::ObjectRef crouchButton, holeCollider, SoundOut, SoundIn;

    const char* typeName() const override { return "PlayerWindowController"; }
    void describe(engine::Fields& f) override;
    void jumpOut();
    void jumpIn();

private:
    struct Side {
        engine::ObjectRef& cam;
        const char* camClip;
        engine::ObjectRef& fadeDown;
        engine::ObjectRef& fadeUp;
        engine::ObjectRef& landing;
        float yaw;
        float seconds;
    };
    void jump(const Side& side);
    engine::Routine land(engine::ObjectRef cam, engine::ObjectRef landing, float yaw, float seconds);
};

/// A volume at the window, one inside and one outside: while the player
/// stands in it the door action offers the jump.
class WindowJumpVolume : public engine::Behaviour {
public:
    engine::ObjectRef player;

    void describe(engine::Fields& f) override { f("player", player); }
    void onTriggerEnter(engine::Collider& other) override { arm(other, true); }
    void onTriggerExit(engine::Collider& other) override { arm(other, false); }

protected:
    virtual bool& flag(openDoors& doors) const = 0;

private:
    void arm(engine::Collider& other, bool on);
};

class CanJumpIn : public WindowJumpVolume {
public:
    const char* typeName() const override { return "CanJumpIn"; }

protected:
    bool& flag(openDoors& doors) const override;
};

class CanJumpOut : public WindowJumpVolume {
public:
    const char* typeName() const override { return "CanJumpOut"; }

protected:
    bool& flag(openDoors& doors) const override;
};
