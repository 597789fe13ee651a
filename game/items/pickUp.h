#pragma once
#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "game/items/ItemTable.h"

namespace engine {
struct RaycastHit;
}

/// One thing the hands can hold: its model in the view, the template a
/// put-down copy is made from, and whether it is in the hand now.
struct HeldItem {
    engine::ObjectRef hand;
    engine::TemplateRef templ;
    bool held = false;
};

/// The player's hands. Once per frame a ray from SeeRay finds what he looks
/// at; its tag decides whether the take button shows, and a take request
/// (PickUp) takes it, putting down whatever was held. The drop and place
/// requests put the held item down or lay the plank across its hole.
class pickUp : public engine::Behaviour {
public:
    // Control, buttons and ray.
    engine::ObjectRef Vexmor;  ///< carries EnemyAIVexmor
    engine::ObjectRef SeeRay;  ///< origin and direction of the selection ray
    int layerMask = 256;       ///< turned into "every layer but 8" at creation
    bool playerTaken = false;  ///< no ray while she holds him
    bool PickUp = false;       ///< take/use request
    bool dropObject = false;   ///< put-down request
    bool placeObject = false;  ///< place-the-plank request
    engine::ObjectRef pickUpButton, dropObjectButton, placeObjectButton, mittenRing;
    engine::ObjectRef dropPoint, dropPointPlanka;
    engine::ObjectRef soundHolder;     ///< carries soundEffects
    engine::ObjectRef gameController;  ///< carries CheckExitDoor and startNewDay
    bool textTimerOnOff = false;
    float textTimer = 0;  ///< seconds a hint has shown

    std::array<HeldItem, items::kItemCount> items;

    // The crossbow and its arrow.
    engine::TemplateRef newArrow;
    bool haveArrow = false, armborstArrowOK = false;  ///< the crossbow is loaded
    engine::ObjectRef arrowButton, shootArrowRay, arrowArmborst, Armborstladdad, ArmborstOladdad;
    // The shotgun and its cartridge.
    engine::ObjectRef oldShotgunAnim;  ///< clips "Load" and "OpenEmpty"
    bool oldShotgunLoaded = false;     ///< kept while the shotgun lies on the floor
    engine::ObjectRef shootButton, shootRay, ammo;
    bool haveSeenMelonText = false;

    std::array<std::string, items::kSoundCount> sounds;
    std::array<engine::ObjectRef, items::kCaptionCount> captions;
    std::array<engine::ObjectRef, items::kHintCount> hints;

    // The plank hole and the prison camera.
    bool playerInPrison = false;
    bool plankaHighlighted = false;  ///< the player stands at the hole with a plank
    engine::ObjectRef highlightedPlanka, highlightedPlankaTrigger, plankaHole;

    const char* typeName() const override { return "pickUp"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void update() override;

    HeldItem& item(items::Item i) { return items[static_cast<std::size_t>(i)]; }
    /// The item in the hand, or kItemCount when the hands are empty.
    items::Item heldItem() const;

    /// A hint that hides the other hints of the list and gets its full 3 s.
    void showHint(items::Hint h);
    /// A hint switched on within the running timer, hiding nothing.
    void flashHint(items::Hint h);

private:
    void look();
    void clearView(bool clearRequest);
    void take(items::Item i, engine::Object& hit);
    void takeArrow(engine::Object& hit);
    void takeCartridge(engine::Object& hit);
    void afterTaking(items::Item i);
    void putDown(items::Item i, const engine::ObjectRef& at);
    void dropRequest();
    void placePlank();
    void hintTimer();
    void showTakeButton(int caption);
    void playSound(items::Sound s) const;
    void soundBank(const char* operation) const;
    void playShotgunClip(const char* clip) const;
    void setPlayerHasTeddy(bool has) const;
};
