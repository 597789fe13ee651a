#pragma once
#include <string>

#include "engine/core/Behaviour.h"

class EnemyAIVexmor;

/// A bear trap she lays. Armed for `timer` seconds; it snaps on the player
/// (and holds him until he frees himself), on an item dropped into it or on
/// a shotgun shot, and every snap is a noise she runs to.
class BearTrap : public engine::Behaviour {
public:
    bool beartrapOn = false;    ///< snapped shut
    bool beartrapShot = false;  ///< set by the shotgun; served at the next frame
    engine::ObjectRef Vexmor, gameController;
    engine::TemplateRef spawnObject;  ///< the noise marker
    // Looked up by name every frame: the rig changes while she is away.
    engine::ObjectRef joystick, footstepScriptHolder, player, playerHead, VexmorEye;
    engine::ObjectRef crawlButtonParent, crawlButton, allBedButtons;
    std::string ObjectLjud, BeartrapOnFloor;  ///< snap clip, clip of landing on the floor
    float timer = 120;  ///< seconds left before an unsprung or empty trap goes
    bool timerStart = false;
    bool playerStuck = false;

    const char* typeName() const override { return "BearTrap"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void lookUpRig();
    void snap(float secondsLeft);
    void catchPlayer();
    void playAtTrap(const std::string& clip);
    EnemyAIVexmor* enemy() const;
};
