/*
 * Runs the player's hands: what the look ray hits decides which button and caption show, and
 * request flags decide when something happens. Each update, look matches the hit's tag to an item,
 * an arrow, a cartridge or a use target, and acts on it once PickUp is set. Taking an item puts
 * down the one held before, so the hands keep to one at a time. PickUp, dropObject and placeObject
 * stay set until a method here spends them. The loaded state of both weapons is kept here too, and
 * the weapons clear it when they fire.
 */
#include "game/items/pickUp.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/audio/soundEffects.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/Switch.h"

namespace {
constexpr float kReach = 5;        // metres of the selection ray
constexpr float kHintSeconds = 3;  // a hint's time on screen

// Gives the Item value of the row with this tag, or -1 for a tag that is no item, which look tests
// before casting.
int itemWithTag(const std::string& tag) {
    for (std::size_t i = 0; i < items::kItems.size(); ++i)
        if (tag == items::kItems[i].tag) return static_cast<int>(i);
    return -1;
}
}  // namespace

void pickUp::describe(engine::Fields& f) {
    f("Vexmor", Vexmor);
    f("SeeRay", SeeRay);
    f("layerMask", layerMask);
    f("playerTaken", playerTaken);
    f("PickUp", PickUp);
    f("dropObject", dropObject);
    f("placeObject", placeObject);
    f("pickUpButton", pickUpButton);
    f("dropObjectButton", dropObjectButton);
    f("placeObjectButton", placeObjectButton);
    f("mittenRing", mittenRing);
    f("dropPoint", dropPoint);
    f("dropPointPlanka", dropPointPlanka);
    f("soundHolder", soundHolder);
    f("gameController", gameController);
    f("textTimerOnOff", textTimerOnOff);
    f("textTimer", textTimer);
    // Each item registers three fields under the names in its table row, so row and array slot
    // must agree or values end up with the wrong item.
    for (std::size_t i = 0; i < items.size(); ++i) {
        f(items::kItems[i].hand, items[i].hand);
        f(items::kItems[i].templ, items[i].templ);
        f(items::kItems[i].held, items[i].held);
    }
    f("newArrow", newArrow);
    f("haveArrow", haveArrow);
    f("armborstArrowOK", armborstArrowOK);
    f("arrowButton", arrowButton);
    f("shootArrowRay", shootArrowRay);
    f("arrowArmborst", arrowArmborst);
    f("Armborstladdad", Armborstladdad);
    f("ArmborstOladdad", ArmborstOladdad);
    f("oldShotgunAnim", oldShotgunAnim);
    f("oldShotgunLoaded", oldShotgunLoaded);
    f("shootButton", shootButton);
    f("shootRay", shootRay);
    f("ammo", ammo);
    f("haveSeenMelonText", haveSeenMelonText);
    for (std::size_t i = 0; i < sounds.size(); ++i) f(items::kSoundNames[i], sounds[i]);
    for (std::size_t i = 0; i < captions.size(); ++i) f(items::kCaptionNames[i], captions[i]);
    for (std::size_t i = 0; i < hints.size(); ++i) f(items::kHintNames[i], hints[i]);
    f("playerInPrison", playerInPrison);
    f("plankaHighlighted", plankaHighlighted);
    f("highlightedPlanka", highlightedPlanka);
    f("highlightedPlankaTrigger", highlightedPlankaTrigger);
    f("plankaHole", plankaHole);
    describeUseTargets(f);
}

// The field lists the layers to skip, while the ray wants those it may hit. A value of 256, bit 8
// alone, becomes every bit but that one. A second inversion would undo it.
void pickUp::created() {
    layerMask = ~layerMask;
}

// A drop goes before laying the plank: with both requests set, the plank is put down and putDown
// clears placeObject.
void pickUp::update() {
    look();
    finishCameraSmash();
    if (dropObject)
        dropRequest();
    else if (placeObject && plankaHighlighted)
        placePlank();
    hintTimer();
}

// Returns kItemCount when the hands are empty.
items::Item pickUp::heldItem() const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].held) return static_cast<items::Item>(i);
    return items::kItemCount;
}

void pickUp::look() {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    engine::Object* ray = SeeRay.get();
    if (playerTaken || !physics || !ray) return clearView(true);
    // Rays skip layer 8, or the player would pick up his own hands.
    auto hit = physics->raycast(ray->position(), ray->forward(), kReach, static_cast<std::uint32_t>(layerMask));
    if (!hit || !hit->object) return clearView(true);
    engine::Object& target = *hit->object;
    const std::string& tag = target.tag;
    if (int i = itemWithTag(tag); i >= 0)
        take(static_cast<items::Item>(i), target);
    else if (tag == "arrow")
        takeArrow(target);
    else if (tag == "ammo")
        takeCartridge(target);
    else if (isUseTarget(tag))
        use(target);
    else if (tag == "Untagged" || tag == "golv" || tag == "grus")
        clearView(false);
    // Any other tag leaves buttons, ring, captions and the request as they are.
}

// With clearRequest false, as on floors and untagged surfaces, a pending PickUp survives and takes
// the next item the ray meets. With nothing in reach it is dropped.
void pickUp::clearView(bool clearRequest) {
    setActive(pickUpButton, false);
    setActive(mittenRing, false);
    for (const engine::ObjectRef& c : captions) setActive(c, false);
    if (clearRequest) PickUp = false;
}

void pickUp::showTakeButton(int caption) {
    setActive(pickUpButton, true);
    setActive(mittenRing, true);
    if (caption != items::kNoCaption) setActive(captions[static_cast<std::size_t>(caption)], true);
}

void pickUp::take(items::Item i, engine::Object& hit) {
    const items::ItemRow& row = items::kItems[static_cast<std::size_t>(i)];
    showTakeButton(row.caption);
    // Until the request comes, each frame on the item only shows the button and caption.
    if (!PickUp) return;
    // Read before the new flag is set. With the crossbow (8) in hand and the hammer (1) taken, a
    // later search would find the hammer first and the crossbow would never be put down.
    const items::Item before = heldItem();
    HeldItem& it = item(i);
    PickUp = false;
    world().destroy(&hit);
    // A second plank in the hand: the first goes down, the hand still shows one.
    if (it.held && dropPoint) world().instantiate(it.templ, dropPoint->position(), dropPoint->rotation());
    setActive(it.hand, true);
    it.held = true;
    setActive(dropObjectButton, true);
    setActive(mittenRing, false);
    if (row.caption != items::kNoCaption) setActive(captions[static_cast<std::size_t>(row.caption)], false);
    playSound(row.sound);
    afterTaking(i);
    if (before != items::kItemCount && before != i) putDown(before, dropPoint);
}

void pickUp::afterTaking(items::Item i) {
    switch (i) {
        case items::Melon:
            // Restarts the time of a hint already on screen, even when the melon's own hint has
            // been shown before.
            textTimer = 0;
            if (!haveSeenMelonText) {
                haveSeenMelonText = true;
                setActive(hints[items::somethingInsideMelonText], true);
                textTimerOnOff = true;
            }
            break;
        case items::Teddy:
            setPlayerHasTeddy(true);
            break;
        case items::Armborst:
            // A crossbow always comes up unloaded.
            for (const engine::ObjectRef* o : {&arrowButton, &arrowArmborst, &Armborstladdad}) setActive(*o, false);
            setActive(ArmborstOladdad, true);
            break;
        case items::OldShotgun:
            // The cartridge stays in the shotgun while it lies on the ground, as putDown leaves
            // oldShotgunLoaded alone; the crossbow gives up its arrow instead.
            setActive(ammo, oldShotgunLoaded);
            setActive(shootButton, oldShotgunLoaded);
            setActive(shootRay, oldShotgunLoaded);
            playShotgunClip(oldShotgunLoaded ? "Load" : "OpenEmpty");
            soundBank(oldShotgunLoaded ? "loadedPickup" : "emptyShotgun");
            break;
        default:
            break;
    }
}

void pickUp::takeArrow(engine::Object& hit) {
    showTakeButton(items::TranquilizerDartText);
    if (!PickUp) return;
    PickUp = false;
    // Without the crossbow the arrow stays where it is, and the request is already spent, so the
    // hint is not raised again each frame.
    if (!item(items::Armborst).held) return flashHint(items::NeedCrossbowText);
    // Kept from before the flag is set, to tell a first loading from an exchange of arrows.
    const bool wasLoaded = haveArrow;
    haveArrow = true;
    world().destroy(&hit);
    for (const engine::ObjectRef* o : {&arrowButton, &shootArrowRay, &arrowArmborst, &Armborstladdad})
        setActive(*o, true);
    setActive(ArmborstOladdad, false);
    setActive(mittenRing, false);
    armborstArrowOK = true;
    setActive(captions[items::TranquilizerDartText], false);
    playSound(items::plockaUppObject);
    if (!wasLoaded)
        soundBank("CrossbowLoad");
    else if (dropPoint)
        world().instantiate(newArrow, dropPoint->position(), dropPoint->rotation());  // the old arrow goes down
}

void pickUp::takeCartridge(engine::Object& hit) {
    showTakeButton(items::AmmoText);
    if (!PickUp) return;
    PickUp = false;
    if (!item(items::OldShotgun).held) return flashHint(items::NeedShotgunText);
    const bool wasLoaded = oldShotgunLoaded;
    oldShotgunLoaded = true;
    // A loaded shotgun leaves the second cartridge lying, so this comes before the destroy.
    if (wasLoaded) return flashHint(items::ShotgunLoadedText);
    world().destroy(&hit);
    for (const engine::ObjectRef* o : {&shootButton, &shootRay, &ammo}) setActive(*o, true);
    playShotgunClip("Load");
    setActive(mittenRing, false);
    setActive(captions[items::AmmoText], false);
    playSound(items::plockaUppObject);
    soundBank("loadShotgun");
}

// Empties the hand even when the drop point is missing; then no copy appears in the world.
void pickUp::putDown(items::Item i, const engine::ObjectRef& at) {
    HeldItem& it = item(i);
    setActive(it.hand, false);
    it.held = false;
    engine::Object* point = at.get();
    if (point) world().instantiate(it.templ, point->position(), point->rotation());
    switch (i) {
        case items::Armborst:
            setActive(arrowButton, false);
            setActive(shootArrowRay, false);
            // The loaded arrow comes out as an object of its own, which fits the crossbow coming
            // up unloaded when taken again.
            if (armborstArrowOK) {
                if (point) world().instantiate(newArrow, point->position(), point->rotation());
                haveArrow = armborstArrowOK = false;
            }
            break;
        case items::Planka:
            placeObject = false;
            setActive(placeObjectButton, false);
            break;
        case items::Teddy:
            setPlayerHasTeddy(false);
            break;
        case items::OldShotgun:
            setActive(shootButton, false);
            setActive(shootRay, false);
            break;
        default:
            break;
    }
}

void pickUp::dropRequest() {
    const items::Item held = heldItem();
    // With nothing in the hands the request is spent, or it would throw away
    // the next item the moment it is taken.
    if (held != items::kItemCount) putDown(held, held == items::Planka ? dropPointPlanka : dropPoint);
    // A take still pending would otherwise pick the dropped thing up again as soon as the ray met
    // it.
    PickUp = false;
    dropObject = false;
    setActive(dropObjectButton, false);
    setActive(mittenRing, false);
}

// Does not go through putDown, because that would also create a loose copy of the plank besides
// the one now shown across the hole.
void pickUp::placePlank() {
    // Without a plank in the hands there is nothing to lay across the hole.
    if (!item(items::Planka).held) {
        placeObject = false;
        return;
    }
    plankaHighlighted = false;
    setActive(highlightedPlanka, false);
    setActive(highlightedPlankaTrigger, false);
    setActive(plankaHole, true);
    setActive(item(items::Planka).hand, false);
    item(items::Planka).held = false;
    PickUp = dropObject = placeObject = false;
    setActive(placeObjectButton, false);
    setActive(dropObjectButton, false);
    setActive(mittenRing, false);
}

// The loop shows h and hides the others only among the first 18 hints; the last line is needed for
// a hint beyond them, which the loop never reaches.
void pickUp::showHint(items::Hint h) {
    textTimer = 0;
    textTimerOnOff = true;
    for (int i = 0; i < items::kHintListCount; ++i) setActive(hints[static_cast<std::size_t>(i)], i == h);
    setActive(hints[static_cast<std::size_t>(h)], true);
}

// Unlike showHint it neither restarts the timer nor hides other hints, so a hint flashed 2 s into
// a running one goes with it about 1 s later.
void pickUp::flashHint(items::Hint h) {
    setActive(hints[static_cast<std::size_t>(h)], true);
    textTimerOnOff = true;
}

void pickUp::hintTimer() {
    if (!textTimerOnOff) return;
    textTimer += world().time().deltaTime;
    if (textTimer <= kHintSeconds) return;
    // Stopped and reset together, so the next flashHint starts from zero.
    textTimerOnOff = false;
    textTimer = 0;
    for (const engine::ObjectRef& h : hints) setActive(h, false);
}

void pickUp::playSound(items::Sound s) const {
    const std::string& clip = sounds[static_cast<std::size_t>(s)];
    if (auto* source = object().getComponent<engine::AudioSource>(); source && !clip.empty()) source->playOneShot(clip);
}

void pickUp::soundBank(const char* operation) const {
    if (auto* bank = engine::componentOn<soundEffects>(soundHolder)) bank->play(operation);
}

void pickUp::playShotgunClip(const char* clip) const {
    if (auto* anim = engine::componentOn<engine::Animation>(oldShotgunAnim)) anim->play(clip);
}

// Called on taking and on putting down the teddy, so that the brain's flag follows the hands.
void pickUp::setPlayerHasTeddy(bool has) const {
    if (auto* brain = engine::componentOn<EnemyAIVexmor>(Vexmor)) brain->playerHaveTeddy = has;
}
