#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// The loaded shotgun. A shot is heard by her, uses the cartridge and, within
/// 13 units, pushes what it hits: her it knocks out, a bear trap it snaps shut.
class shootGun : public engine::Behaviour {
public:
    engine::ObjectRef SeeRay1;          ///< origin and direction of the shot
    engine::ObjectRef Vexmor;           ///< carries EnemyAIVexmor
    engine::ObjectRef playerShootAnim;  ///< the arms, clip "shootGun"
    bool shooting = false;              ///< fire request from shootGunButton
    engine::ObjectRef shootButton;
    int power = 500;                      ///< force of the shot
    engine::ObjectRef ammoCheckHolder;    ///< carries pickUp
    engine::ObjectRef shotgunAnim;        ///< the shotgun, clip "Shoot"
    engine::ObjectRef soundHolder;        ///< carries soundEffects
    engine::TemplateRef vexmorHearSound;  ///< the shot's noise
    engine::ObjectRef noiceDP;            ///< where the noise is placed

    static constexpr float kReach = 13;

    const char* typeName() const override { return "shootGun"; }
    void describe(engine::Fields& f) override;
    void update() override;

private:
    void hitWhatIsAhead();
};

/// The workbench in the garage: a shotgun part carried to it is laid down
/// there, and the third one assembles the shotgun, with cartridges beside it.
class DeliverShotgunParts : public engine::Behaviour {
public:
    engine::ObjectRef Player;  ///< carries pickUp
    bool shotgunPart1 = false, shotgunPart2 = false, shotgunPart3 = false;
    engine::ObjectRef shotgunPart1Table, shotgunPart2Table, shotgunPart3Table;
    engine::ObjectRef shotgunPart1Hand, shotgunPart2Hand, shotgunPart3Hand;
    engine::ObjectRef dropObjectButton;
    engine::ObjectRef Shotgun, moreAmmo;
    std::string placeObjectSound;

    const char* typeName() const override { return "DeliverShotgunParts"; }
    void describe(engine::Fields& f) override;
    void onTriggerStay(engine::Collider& other) override;
};
