#include "game/items/Crossbow.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/soundEffects.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/Switch.h"
#include "game/items/pickUp.h"

namespace {
constexpr double kLive = 2;  // seconds an arrow can hit, and sticks
// Closer than this the way to the hit point says nothing about where to fly.
constexpr float kPointBlank = 0.05f;
}  // namespace

void ShootArrow::describe(engine::Fields& f) {
    f("SeeRay", SeeRay);
    f("arrow", arrow);
    f("bulletSpawn", bulletSpawn);
    f("shooting", shooting);
    f("shootButton", shootButton);
    f("arrowCheckHolder", arrowCheckHolder);
    f("laddad", laddad);
    f("Oladdad", Oladdad);
    f("Arrow", Arrow);
    f("soundHolder", soundHolder);
}

void ShootArrow::update() {
    engine::Object* eye = SeeRay.get();
    auto* physics = engine::PhysicsWorld::of(world());
    if (!shooting || !eye || !physics) return;
    auto hit = physics->raycast(eye->position(), eye->forward(), kReach);
    // A shot at nothing is dropped, or it would go off later by itself.
    shooting = false;
    if (hit) shoot(hit->point, eye->forward());
}

void ShootArrow::shoot(engine::Vec3 target, engine::Vec3 view) {
    setActive(shootButton, false);
    setActive(laddad, false);
    setActive(Oladdad, true);
    setActive(Arrow, false);
    if (auto* hands = engine::componentOn<pickUp>(arrowCheckHolder)) hands->armborstArrowOK = hands->haveArrow = false;
    engine::Object* spawn = bulletSpawn.get();
    if (spawn) {
        // Pressed against a wall the hit point lies at or behind the spawn point.
        engine::Vec3 along = target - spawn->position();
        if (along.length() < kPointBlank || dot(along, view) <= 0) along = view;
        const engine::Vec3 dir = along.normalized();
        if (engine::Object* a = world().instantiate(arrow, spawn->position(), engine::Quat::lookRotation(dir)))
            if (auto* body = a->getComponent<engine::Rigidbody>()) body->setVelocity(dir * kArrowSpeed);
    }
    if (auto* bank = engine::componentOn<soundEffects>(soundHolder)) bank->play("CrossbowShoot");
}

void arrowHit::describe(engine::Fields& f) {
    f("timer", timer);
    f("noMoreHit", noMoreHit);
    f("depth", depth);
    f("Vexmor", Vexmor);
    f("arrow", arrow);
}

void arrowHit::created() {
    startRoutine(expire());
}

void arrowHit::update() {
    if (engine::Object* her = world().find("VexmorParent")) Vexmor = her->ref();
}

engine::Routine arrowHit::expire() {
    co_await engine::seconds(kLive);
    timer = true;
}

// Her own volumes around her do not count: the arrow must reach her body.
void arrowHit::onTriggerEnter(engine::Collider& other) {
    if (timer || noMoreHit || other.isTrigger() || other.object().tag != "vexmor") return;
    noMoreHit = true;
    if (auto* brain = engine::componentOn<EnemyAIVexmor>(Vexmor)) brain->hitByArrow = true;
    startRoutine(stickThenLie(other.object()));
}

// It follows her instead of becoming her child: switched off with her, it
// would never come back as an arrow to take again.
engine::Routine arrowHit::stickThenLie(engine::Object& her) {
    engine::Object& self = object();
    if (auto* body = self.getComponent<engine::Rigidbody>()) body->isKinematic = true;
    self.setPosition(self.position() + self.forward() * depth);
    self.setRotation(engine::Quat::lookRotation({1, 0, 0}));
    if (auto* own = self.getComponent<engine::Collider>()) own->setEnabled(false);
    setEnabled(false);
    const engine::ObjectRef target = her.ref();
    const engine::Quat inHer = her.rotation().inverse() * self.rotation();
    const engine::Vec3 offset = her.rotation().inverse().rotate(self.position() - her.position());
    for (const double until = world().time().time + kLive; world().time().time < until;) {
        if (engine::Object* h = target.get(); h && h->active()) {
            self.setPosition(h->position() + h->rotation().rotate(offset));
            self.setRotation(h->rotation() * inHer);
        }
        co_await engine::nextFrame();
    }
    world().instantiate(arrow, self.position(), self.rotation());
    world().destroy(&self);
}
