/*
 * Fires the shotgun and, separately, assembles it from its parts at the bench. Both classes work
 * on the player's pickUp: shootGun clears its loaded flag, DeliverShotgunParts takes parts out of
 * its held items. A shot starts as the shooting flag, which update spends before it runs clips,
 * sound, hit and noise in that order.
 */
#include "game/items/Shotgun.h"

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/soundEffects.h"
#include "game/enemy/BearTrap.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/Switch.h"
#include "game/frame/Tags.h"
#include "game/items/pickUp.h"
#include "game/world/OwnParts.h"

namespace {
void play(const engine::ObjectRef& o, const char* clip) {
    if (auto* clips = engine::componentOn<engine::Animation>(o)) clips->play(clip);
}
}  // namespace

void shootGun::describe(engine::Fields& f) {
    f("SeeRay1", SeeRay1);
    f("Vexmor", Vexmor);
    f("playerShootAnim", playerShootAnim);
    f("shooting", shooting);
    f("shootButton", shootButton);
    f("power", power);
    f("ammoCheckHolder", ammoCheckHolder);
    f("shotgunAnim", shotgunAnim);
    f("soundHolder", soundHolder);
    f("vexmorHearSound", vexmorHearSound);
    f("noiceDP", noiceDP);
}

void shootGun::update() {
    if (!shooting) return;
    // Spent at once, so one request gives one shot and not one per frame.
    shooting = false;
    play(shotgunAnim, "Shoot");
    play(playerShootAnim, "shootGun");
    setActive(shootButton, false);
    // pickUp reads this flag when the shotgun is next picked up, to choose between the loaded and
    // the empty handling.
    if (auto* hands = engine::componentOn<pickUp>(ammoCheckHolder)) hands->oldShotgunLoaded = false;
    if (auto* bank = engine::componentOn<soundEffects>(soundHolder)) bank->play("GunShoot");
    // The shot first: the noise's copy would otherwise stand in its way.
    hitWhatIsAhead();
    if (engine::Object* at = noiceDP.get()) world().instantiate(vexmorHearSound, at->position(), at->rotation());
}

// Only the nearest thing within kReach counts, and only if it has a rigidbody; a wall without one
// stops the shot.
void shootGun::hitWhatIsAhead() {
    engine::Object* eye = SeeRay1.get();
    auto* physics = engine::PhysicsWorld::of(world());
    if (!eye || !physics) return;
    const engine::Vec3 dir = eye->forward();
    auto hit = physics->raycast(eye->position(), dir, kReach);
    if (!hit || !hit->rigidbody) return;
    hit->rigidbody->addForceAtPosition(dir * static_cast<float>(power), hit->point);
    if (hit->object->tag == "vexmor") {
        // The flag goes to the brain on Vexmor, not to the object hit, whereas a bear trap is told
        // through its own component.
        if (auto* brain = engine::componentOn<EnemyAIVexmor>(Vexmor)) brain->hitByGun = true;
    } else if (hit->object->tag == "beartrap") {
        if (auto* trap = hit->object->getComponent<BearTrap>()) trap->beartrapShot = true;
    }
}

void DeliverShotgunParts::describe(engine::Fields& f) {
    f("Player", Player);
    f("shotgunPart1", shotgunPart1);
    f("shotgunPart2", shotgunPart2);
    f("shotgunPart3", shotgunPart3);
    f("shotgunPart1Table", shotgunPart1Table);
    f("shotgunPart2Table", shotgunPart2Table);
    f("shotgunPart3Table", shotgunPart3Table);
    f("shotgunPart1Hand", shotgunPart1Hand);
    f("shotgunPart2Hand", shotgunPart2Hand);
    f("shotgunPart3Hand", shotgunPart3Hand);
    f("dropObjectButton", dropObjectButton);
    f("Shotgun", Shotgun);
    f("moreAmmo", moreAmmo);
    f("placeObjectSound", placeObjectSound);
}

// Runs for as long as the player stays in the volume, so clearing held is what keeps a part from
// being laid down twice.
void DeliverShotgunParts::onTriggerStay(engine::Collider& other) {
    auto* hands = engine::componentOn<pickUp>(Player);
    if (!isPlayer(other) || !hands) return;
    struct Part {
        items::Item item;
        // A reference, so setting it through the table changes the member itself.
        bool& onBench;
        const engine::ObjectRef& table;
        const engine::ObjectRef& hand;
    };
    const Part parts[] = {{items::GunDel1, shotgunPart1, shotgunPart1Table, shotgunPart1Hand},
                          {items::GunDel2, shotgunPart2, shotgunPart2Table, shotgunPart2Hand},
                          {items::GunDel3, shotgunPart3, shotgunPart3Table, shotgunPart3Hand}};
    for (const Part& p : parts) {
        HeldItem& held = hands->item(p.item);
        if (!held.held) continue;
        setActive(p.table, true);
        setActive(p.hand, false);
        setActive(dropObjectButton, false);
        held.held = false;
        p.onBench = true;
        ownParts::playOnce(*this, placeObjectSound);
        // Tested only right after a part is laid. With parts 1 and 3 on the bench, laying part 2
        // makes all three true: the whole shotgun appears and the three table models go.
        if (shotgunPart1 && shotgunPart2 && shotgunPart3) {
            setActive(Shotgun, true);
            setActive(moreAmmo, true);
            for (const Part& q : parts) setActive(q.table, false);
        }
    }
}
