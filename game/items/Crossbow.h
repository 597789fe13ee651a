#pragma once
#include "engine/core/Behaviour.h"

/// The loaded crossbow. A shot asked for by the fire button flies toward
/// what the view rests on, within 100 units.
class ShootArrow : public engine::Behaviour {
public:
    engine::ObjectRef SeeRay;            ///< origin and direction of the aim
    engine::TemplateRef arrow;           ///< the flying arrow, carrying arrowHit
    engine::ObjectRef bulletSpawn;       ///< where it starts
    bool shooting = false;               ///< fire request from shootArrowButton
    engine::ObjectRef shootButton;       ///< the fire button
    engine::ObjectRef arrowCheckHolder;  ///< carries pickUp
    engine::ObjectRef laddad, Oladdad;   ///< the loaded and the unloaded crossbow
    engine::ObjectRef Arrow;             ///< the arrow lying on the crossbow
    engine::ObjectRef soundHolder;       ///< carries soundEffects

    static constexpr float kReach = 100;
    static constexpr float kArrowSpeed = 30;  ///< units per second

    const char* typeName() const override { return "ShootArrow"; }
    void describe(engine::Fields& f) override;
    void onEnable() override { shooting = false; }
    void update() override;

private:
    void shoot(engine::Vec3 target, engine::Vec3 view);
};

/// The flying arrow. Within 2 s of the shot, touching her body knocks her
/// out once; it sticks in her for 2 s and then lies as an arrow to take again.
class arrowHit : public engine::Behaviour {
public:
    bool timer = false;      ///< 2 s have passed: it hits nothing any more
    bool noMoreHit = false;  ///< it has hit her
    float depth = 0;         ///< how far it goes into her
    engine::ObjectRef Vexmor;
    engine::TemplateRef arrow;  ///< the lying arrow left behind

    const char* typeName() const override { return "arrowHit"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine expire();
    engine::Routine stickThenLie(engine::Object& her);
};
