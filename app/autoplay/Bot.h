#pragma once
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Replay.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace autoplay {

/// What one bot game came to.
struct Outcome {
    bool escaped = false;
    bool gameOver = false;  ///< the days ran out
    int days = 0;           ///< the last day reached
    int captures = 0;
    int itemsTaken = 0;
    int locksOpened = 0;
    std::vector<std::string> opened;  ///< lock tags, in the order they went
};

/// A player that knows the house only from its scene: the navigation mesh,
/// the items and locks by their tags, what shows on the screen and where
/// she stands. It acts only through the stick and look axes and taps on the
/// on-screen buttons, every one fed through the recorder, and prints one
/// line per event.
class Bot {
public:
    Bot(engine::World& world, engine::InputRecorder& controls, std::ostream& log);

    /// Decides this frame's inputs; call once before each frame.
    void step();
    bool finished() const { return m_outcome.escaped || m_outcome.gameOver; }
    const Outcome& outcome() const { return m_outcome; }

private:
    enum class Phase { Plan, Walk, Aim, Settle, Wind, Flee, Hidden };
    struct Goal {
        engine::Object* target = nullptr;
        std::string tag;        ///< what the target is tagged
        const char* hand = "";  ///< the hand model that shows the item; "" for a lock
        bool take = false;
        engine::Vec3 aim;                     ///< where the target stands when chosen
        const char* button = "PickUpButton";  ///< what he presses while looking at it
        const char* puts = nullptr;           ///< the hand model of what he lays in a machine
        bool hold = false;                    ///< the button is held until it goes
        bool machine = false;                 ///< a machine worked, not a lock opened
    };
    struct HidingPlace {
        engine::Vec3 at;     ///< the volume in which its button shows
        std::string button;  ///< path of the button
    };
    /// A target he could not reach, or a door he found locked, for a while.
    struct Blocked {
        engine::Object* target;
        engine::Vec3 at;
        long long until;
    };

    // Seeing the house.
    engine::Object* player() const;
    engine::Vec3 standing() const;
    engine::Vec3 eye() const;
    bool shows(const std::string& path) const;
    bool holding(const char* hand) const;
    bool lockPresent(const std::string& tag) const;
    bool lockOpenable(const char* lock) const;
    bool blocked(const engine::Object* o) const;
    std::vector<engine::Object*> itemsTagged(const std::string& tag) const;
    engine::Object* nearest(const std::vector<engine::Object*>& candidates, std::vector<engine::Vec3>* route) const;

    // Deciding.
    void watchEvents();
    bool plan();
    bool chooseTarget(std::vector<engine::Object*> candidates, const std::string& tag, const char* hand, bool take);
    bool chooseMachine(const std::string& tag, const char* button, const char* puts, bool hold);
    bool workMachineFor(const std::string& itemTag);
    bool inTheWell(const engine::Object* item) const;
    bool atTheWell(engine::Vec3 at) const;
    std::optional<engine::Vec3> ground(engine::Vec3 at) const;
    bool avoidsLockedDoors(const std::vector<engine::Vec3>& route) const;
    bool passesHer(const std::vector<engine::Vec3>& route) const;
    bool waitForHer();
    struct Spot {
        engine::Vec3 at;
        float radius;
    };
    std::vector<Spot> spotsToStepRound() const;
    std::vector<Spot> creakingFloors() const;
    std::optional<engine::Vec3> besideSpot(const Spot& spot, engine::Vec3 a, engine::Vec3 b) const;
    void stepAround();
    engine::Object* trapHoldingMe() const;
    void freeFromTrap(engine::Object& trap);
    std::vector<engine::Vec3> waysThrough() const;
    bool planRoute(engine::Vec3 to);
    void startWalking();
    /// Steers along the route; true once within standOff of the goal or at the route's end.
    bool followRoute(float standOff);
    void walk();
    void aim();
    bool tryAnotherSide();
    void settle();
    void wind();
    void release();
    void giveUp();
    std::optional<float> herWay() const;
    void findHidingPlaces();
    bool hide();
    bool seenLately() const;
    bool inHerSight() const;
    bool inHerSight(engine::Vec3 at, const engine::Object* me) const;
    bool inHerSightOnTheWay(const std::vector<engine::Vec3>& route) const;
    bool inDanger() const;
    bool getAway(bool toHide);
    bool evade();
    void flee();
    void stayHidden();
    bool standTall();

    // Acting.
    void stand();
    bool turnTowards(engine::Vec3 point, float& yawError, float& pitchError);
    bool press(const std::string& picture, int finger);
    void tap(const std::string& picture);
    void say(const std::string& line);
    long long now() const { return m_controls.frames(); }

    engine::World& m_world;
    engine::InputRecorder& m_controls;
    std::ostream& m_log;
    Outcome m_outcome;

    Phase m_phase = Phase::Plan;
    Goal m_goal;
    std::vector<engine::Vec3> m_route;
    std::size_t m_corner = 0;
    std::vector<Blocked> m_blocked;
    std::vector<HidingPlace> m_hidingPlaces;
    std::vector<Blocked> m_lockedAt;  ///< doors he found locked lately
    int m_doorTries = 0;
    long long m_phaseStart = 0;
    long long m_lastProgress = 0;
    long long m_doorTapAt = 0;  ///< when he taps the door he stepped back from
    float m_bestLeft = 1e9f;    ///< the shortest way left to go so far
    int m_aimTry = 0;
    int m_side = 0;                         ///< sides of the target tried so far
    std::optional<engine::Vec3> m_standAt;  ///< where he stands to reach it, once the first spot failed
    int m_presses = 0;
    int m_planks = -1;                   ///< plank locks on the door at the start
    std::set<std::string> m_waitingFor;  ///< what the plans lacked, said once until something changes
    long long m_tapEnd = -1;
    bool m_holding = false;  ///< a finger rests on the goal's button
    engine::Vec3 m_tapAt;
    engine::Vec3 m_holdAt;
    std::string m_hideButton;
    long long m_herAwaySince = 0;
    float m_lastDay = 0;
    bool m_wasSeen = false;
    long long m_lastSeen = -1;
    bool m_fleeing = false;
    bool m_hadControl = false;
    float m_sightRange = 28.3f;
    float m_herNear = 16;  ///< she is this close (path units): out of her way
    long long m_lastDanger = -1;
    long long m_putDownAt = -1000;       ///< frame he last put down what he held
    long long m_crouchTapAt = -1000;     ///< frame he last tapped the crouch button
    long long m_waitingForHer = -1;      ///< since when a walk waits for her to pass
    mutable bool m_herInTheWay = false;  ///< the last choice of a target left one out for her
};

}  // namespace autoplay
