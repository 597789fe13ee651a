/*
 * Each concrete class fills in one Kind and leaves the movement to Door, while the classes between
 * them supply the sounds. The clip names are both what starts a movement and what Door watches
 * for, so they must match the clips on the object exactly. The initializers follow the order in
 * which Kind declares its fields, as C++ requires. Fields left out keep their defaults: no locked
 * clip, a 1 s rattle hold and no closing by itself.
 */
#pragma once
#include "game/world/Door.h"

// The house's doors, drawers and lids: each names only its clips, tags,
// delay and how it moves.

/// An inner door.
class OpenCloseDoors : public LockableDoor {
public:
    // The closed tag is "innerdoorClosed" even for a door that began as "innerdoorLocked", so once
    // opened and shut it stays unlocked and later openings play the ordinary sound.
    OpenCloseDoors()
        : LockableDoor({.openClip = "InnerdoorOpen",
                        .closeClip = "InnerdoorClose",
                        .lockedClip = "InnerdoorLocked",
                        .openTag = "innerdoorOpen",
                        .closedTag = "innerdoorClosed",
                        .delay = 1,
                        .passage = Passage::PlayerWalksThrough,
                        .carves = true}) {}
    const char* typeName() const override { return "OpenCloseDoors"; }
};

/// The door that swings shut by itself 3 s after it opened, and locks again.
class OpenCloseDoorVind : public LockableDoor {
public:
    // Closing puts "innerdoorLocked" back, the tag that LockableDoor::openSound tests, so the next
    // opening plays the unlocking sound again. Counted from the start of an opening, the door
    // settles at 1 s, begins to close at about 4 s and is tagged locked at about 5 s. One rattle
    // holds for 1.3 s instead of 1 s.
    OpenCloseDoorVind()
        : LockableDoor({.openClip = "InnerdoorOpen",
                        .closeClip = "InnerdoorClose",
                        .lockedClip = "InnerdoorLocked",
                        .openTag = "innerdoorOpen",
                        .closedTag = "innerdoorLocked",
                        .delay = 1,
                        .passage = Passage::PlayerWalksThrough,
                        .carves = true,
                        .rattleHold = 1.3f,
                        .closesItselfAfter = 3}) {}
    const char* typeName() const override { return "OpenCloseDoorVind"; }
};

// A hinged door without a lock that switches collisions for the player alone. Anything else
// entering its volume leaves the collision pairs as they are, even when the door is still.
class OpenCloseSmallDoors : public HingedDoor {
public:
    OpenCloseSmallDoors()
        : HingedDoor({.openClip = "SmallDoorOpen",
                      .closeClip = "SmallDoorClose",
                      .openTag = "smalldoorOpen",
                      .closedTag = "smalldoorClosed",
                      .delay = 1,
                      .passage = Passage::OnlyThePlayer,
                      .carves = true}) {}
    const char* typeName() const override { return "OpenCloseSmallDoors"; }
};

/// The car's boot.
class openCloseBaklucka : public HingedDoor {
public:
    // With carves false, Innerdoor is neither described nor used, so opening the boot leaves the
    // obstacle alone. The player can pass through it during the 1 s it takes to settle.
    openCloseBaklucka()
        : HingedDoor({.openClip = "bakluckaOpen",
                      .closeClip = "bakluckaClose",
                      .openTag = "bakluckaOpen",
                      .closedTag = "bakluckaClosed",
                      .delay = 1,
                      .passage = Passage::PlayerWalksThrough,
                      .carves = false}) {}
    const char* typeName() const override { return "openCloseBaklucka"; }
};

/// The car's bonnet.
class openCloseMotorhuv : public HingedDoor {
public:
    // Moves by the same rules as the boot. Its own tags keep the two apart for whoever reads them.
    openCloseMotorhuv()
        : HingedDoor({.openClip = "motorhuvOpen",
                      .closeClip = "motorhuvClose",
                      .openTag = "motorhuvOpen",
                      .closedTag = "motorhuvClosed",
                      .delay = 1,
                      .passage = Passage::PlayerWalksThrough,
                      .carves = false}) {}
    const char* typeName() const override { return "openCloseMotorhuv"; }
};

/// The wardrobe door, with a sound each way.
class OpenCloseGarde1 : public Door {
public:
    // The first plays on opening, the second on closing. CupboardDoor has one sound for both ways,
    // so this class builds on Door directly.
    std::string doorLjud, doorLjud2;

    // The solid collider is off for the 0.5 s of a movement and comes back together with the new
    // tag.
    OpenCloseGarde1()
        : Door({.openClip = "Garde1Open",
                .closeClip = "Garde1Close",
                .openTag = "garde1Open",
                .closedTag = "garde1Closed",
                .delay = 0.5f,
                .passage = Passage::ColliderOff,
                .carves = true}) {}
    const char* typeName() const override { return "OpenCloseGarde1"; }
    // For this kind describeDoor adds DoorOpen and Innerdoor. DoorMoving and doorLocked are left
    // out because the door is not walked through and has no lock.
    void describe(engine::Fields& f) override {
        describeDoor(f);
        f("doorLjud", doorLjud);
        f("doorLjud2", doorLjud2);
    }

protected:
    std::string openSound() const override { return doorLjud; }
    std::string closeSound() const override { return doorLjud2; }
};

// Uses the one cupboard sound both ways and carves while open.
class OpenCloseKitchenDoor1 : public CupboardDoor {
public:
    // For 0.5 s after a movement starts the door is "Untagged" and has no solid collision, then
    // both are restored together.
    OpenCloseKitchenDoor1()
        : CupboardDoor({.openClip = "KitchenDoor1Open",
                        .closeClip = "KitchenDoor1Close",
                        .openTag = "kitchenDoor1Open",
                        .closedTag = "kitchenDoor1Closed",
                        .delay = 0.5f,
                        .passage = Passage::ColliderOff,
                        .carves = true}) {}
    const char* typeName() const override { return "OpenCloseKitchenDoor1"; }
};

/// The counters' lower doors, which do not carve.
class OpenCloseKitchenDoor2 : public CupboardDoor {
public:
    // The short delay and the switched collider are as on the first kitchen door, but no obstacle
    // field is described.
    OpenCloseKitchenDoor2()
        : CupboardDoor({.openClip = "KitchenDoor2Open",
                        .closeClip = "KitchenDoor2Close",
                        .openTag = "kitchenDoor2Open",
                        .closedTag = "kitchenDoor2Closed",
                        .delay = 0.5f,
                        .passage = Passage::ColliderOff,
                        .carves = false}) {}
    const char* typeName() const override { return "OpenCloseKitchenDoor2"; }
};

/// The fridge.
class OpenCloseKyl : public CupboardDoor {
public:
    // The obstacle carves from the start of the opening until 0.5 s after the closing starts.
    OpenCloseKyl()
        : CupboardDoor({.openClip = "KylOpen",
                        .closeClip = "KylClose",
                        .openTag = "kylOpen",
                        .closedTag = "kylClosed",
                        .delay = 0.5f,
                        .passage = Passage::ColliderOff,
                        .carves = true}) {}
    const char* typeName() const override { return "OpenCloseKyl"; }
};

// A cupboard door with the longer delay, so its collider stays off for 1 s in each movement.
class openCloseVitrindoorL : public CupboardDoor {
public:
    // The clips say "HallL" where the tags say just "L". Both are used exactly as written, so
    // neither can be worked out from the other.
    openCloseVitrindoorL()
        : CupboardDoor({.openClip = "VitrindoorHallLOpen",
                        .closeClip = "VitrindoorHallLClose",
                        .openTag = "vitrindoorLopen",
                        .closedTag = "vitrindoorLclosed",
                        .delay = 1,
                        .passage = Passage::ColliderOff,
                        .carves = true}) {}
    const char* typeName() const override { return "openCloseVitrindoorL"; }
};

class openCloseVitrindoorR : public CupboardDoor {
public:
    // The clip names carry no side letter, while the tags have an "R". Adding one to the clips
    // would leave Door watching for a clip of another name.
    openCloseVitrindoorR()
        : CupboardDoor({.openClip = "VitrindoorHallOpen",
                        .closeClip = "VitrindoorHallClose",
                        .openTag = "vitrindoorRopen",
                        .closedTag = "vitrindoorRclosed",
                        .delay = 1,
                        .passage = Passage::ColliderOff,
                        .carves = true}) {}
    const char* typeName() const override { return "openCloseVitrindoorR"; }
};

// Has clips and tags of its own, so its state is told apart from the hall doors by tag alone.
class openCloseVitrindoorVRL : public CupboardDoor {
public:
    // The clips end in a capitalised "Open" and "Close", the tags in lower-case "open" and
    // "closed".
    openCloseVitrindoorVRL()
        : CupboardDoor({.openClip = "VitrindoorVRLOpen",
                        .closeClip = "VitrindoorVRLClose",
                        .openTag = "vitrindoorVRLopen",
                        .closedTag = "vitrindoorVRLclosed",
                        .delay = 1,
                        .passage = Passage::ColliderOff,
                        .carves = true}) {}
    const char* typeName() const override { return "openCloseVitrindoorVRL"; }
};

class openCloseVitrindoorVRR : public CupboardDoor {
public:
    // Differs from the VRL door in one letter of each clip and tag. Delay, collider and carving
    // are the same.
    openCloseVitrindoorVRR()
        : CupboardDoor({.openClip = "VitrindoorVRROpen",
                        .closeClip = "VitrindoorVRRClose",
                        .openTag = "vitrindoorVRRopen",
                        .closedTag = "vitrindoorVRRclosed",
                        .delay = 1,
                        .passage = Passage::ColliderOff,
                        .carves = true}) {}
    const char* typeName() const override { return "openCloseVitrindoorVRR"; }
};

/// A drawer: it slides out and in with its own sounds, and never switches colliders.
class Drawer : public Door {
public:
    // LodaUt plays when the drawer opens, LodaIn when it closes.
    std::string LodaUt, LodaIn;

    void describe(engine::Fields& f) override {
        // With no passage, lock or carving, as in the drawers below, this adds DoorOpen alone.
        describeDoor(f);
        f("LodaUt", LodaUt);
        f("LodaIn", LodaIn);
    }

protected:
    using Door::Door;
    std::string openSound() const override { return LodaUt; }
    std::string closeSound() const override { return LodaIn; }
};

class OpenCloseLoda1 : public Drawer {
public:
    // Passage::None makes both trigger handlers return at once, and the collider stays solid
    // throughout the slide. The tag is still "Untagged" for the first 0.5 s of each movement.
    OpenCloseLoda1()
        : Drawer({.openClip = "Loda1Open",
                  .closeClip = "Loda1Close",
                  .openTag = "loda1Open",
                  .closedTag = "loda1Closed",
                  .delay = 0.5f,
                  .passage = Passage::None,
                  .carves = false}) {}
    const char* typeName() const override { return "OpenCloseLoda1"; }
};

class OpenCloseLoda2 : public Drawer {
public:
    // The same movement as the first drawer under its own clips and tags, so a reader of tags can
    // tell which of the two is open.
    OpenCloseLoda2()
        : Drawer({.openClip = "Loda2Open",
                  .closeClip = "Loda2Close",
                  .openTag = "loda2Open",
                  .closedTag = "loda2Closed",
                  .delay = 0.5f,
                  .passage = Passage::None,
                  .carves = false}) {}
    const char* typeName() const override { return "OpenCloseLoda2"; }
};
