#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Animation;
class NavMeshObstacle;
}  // namespace engine

/// What every door, drawer and lid shares. Nobody sets its state directly:
/// others play its clips, and once per frame it watches its own animation.
/// When a movement starts it plays the sound, takes the door out of play
/// (tagged "Untagged") and, after its delay, gives it the tag of its new
/// state. The tags are what the player's door action, the enemy and item use
/// read. Each kind names only its clips, tags, delay and how it moves.
class Door : public engine::Behaviour {
public:
    bool DoorOpen = false;                           ///< open or opening
    bool DoorMoving = false;                         ///< a movement is under way (kinds the player walks through)
    bool doorLocked = false;                         ///< a locked rattle is being held (kinds with a lock)
    engine::Ref<engine::NavMeshObstacle> Innerdoor;  ///< carves while the door is open (carving kinds)

    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

protected:
    /// What happens to collisions while the door moves.
    enum class Passage {
        PlayerWalksThrough,  ///< the player passes; anything entering a still door collides again
        OnlyThePlayer,       ///< the same, but only the player's collisions are ever switched
        ColliderOff,         ///< the door's own collider is off while it moves
        None,
    };
    struct Kind {
        const char* openClip;
        const char* closeClip;
        const char* lockedClip = nullptr;  ///< none for kinds without a lock
        const char* openTag;
        const char* closedTag;
        float delay;  ///< seconds from the start of a movement to the settled tag
        Passage passage;
        bool carves;
        float rattleHold = 1;          ///< seconds one locked rattle sound holds
        float closesItselfAfter = -1;  ///< seconds after settling open; negative: never
    };
    explicit Door(const Kind& kind) : m_kind(kind) {}

    /// The common fields this kind has.
    void describeDoor(engine::Fields& f);
    virtual std::string openSound() const = 0;
    virtual std::string closeSound() const = 0;
    virtual std::string lockedSound() const { return {}; }

    void playSound(const std::string& clip);
    void startOpening();
    void startClosing();
    /// Switches collisions between the door's solid collider and `other`.
    void letThrough(engine::Collider& other, bool through);
    engine::Animation* clips() const;
    engine::Collider* solidCollider() const;
    bool walksThrough() const;

private:
    engine::Routine settleOpen();
    engine::Routine settleClosed();
    engine::Routine holdRattle();
    void carve(bool on);
    void colliderOn(bool on);

    Kind m_kind;
    mutable engine::Animation* m_clips = nullptr;  // looked up once found: it lives as long as the door
};

/// Doors with an open and a close sound named doorOpen and doorClose.
class HingedDoor : public Door {
public:
    std::string doorOpen, doorClose;

    void describe(engine::Fields& f) override;

protected:
    using Door::Door;
    std::string openSound() const override { return doorOpen; }
    std::string closeSound() const override { return doorClose; }
};

/// Hinged doors with a lock: a rattle, and the unlocking sound when an
/// opening starts on a door still tagged "innerdoorLocked" (she opens it).
class LockableDoor : public HingedDoor {
public:
    std::string doorLockedLjud, doorUnLockedLjud;

    void describe(engine::Fields& f) override;

protected:
    using HingedDoor::HingedDoor;
    std::string openSound() const override;
    std::string lockedSound() const override { return doorLockedLjud; }
};

/// Cupboard doors with one sound, doorLjud, for both ways.
class CupboardDoor : public Door {
public:
    std::string doorLjud;

    void describe(engine::Fields& f) override;

protected:
    using Door::Door;
    std::string openSound() const override { return doorLjud; }
    std::string closeSound() const override { return doorLjud; }
};
