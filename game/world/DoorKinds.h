#pragma once
#include "game/world/Door.h"

// The house's doors, drawers and lids: each names only its clips, tags,
// delay and how it moves.

/// An inner door.
class OpenCloseDoors : public LockableDoor {
public:
    OpenCloseDoors()
        : LockableDoor({"InnerdoorOpen", "InnerdoorClose", "InnerdoorLocked", "innerdoorOpen", "innerdoorClosed", 1,
                        Passage::PlayerWalksThrough, true}) {}
    const char* typeName() const override { return "OpenCloseDoors"; }
};

/// The door that swings shut by itself 3 s after it opened, and locks again.
class OpenCloseDoorVind : public LockableDoor {
public:
    OpenCloseDoorVind()
        : LockableDoor({"InnerdoorOpen", "InnerdoorClose", "InnerdoorLocked", "innerdoorOpen", "innerdoorLocked", 1,
                        Passage::PlayerWalksThrough, true, 1.3f, 3}) {}
    const char* typeName() const override { return "OpenCloseDoorVind"; }
};

class OpenCloseSmallDoors : public HingedDoor {
public:
    OpenCloseSmallDoors()
        : HingedDoor({"SmallDoorOpen", "SmallDoorClose", nullptr, "smalldoorOpen", "smalldoorClosed", 1,
                      Passage::OnlyThePlayer, true}) {}
    const char* typeName() const override { return "OpenCloseSmallDoors"; }
};

/// The car's boot.
class openCloseBaklucka : public HingedDoor {
public:
    openCloseBaklucka()
        : HingedDoor({"bakluckaOpen", "bakluckaClose", nullptr, "bakluckaOpen", "bakluckaClosed", 1,
                      Passage::PlayerWalksThrough, false}) {}
    const char* typeName() const override { return "openCloseBaklucka"; }
};

/// The car's bonnet.
class openCloseMotorhuv : public HingedDoor {
public:
    openCloseMotorhuv()
        : HingedDoor({"motorhuvOpen", "motorhuvClose", nullptr, "motorhuvOpen", "motorhuvClosed", 1,
                      Passage::PlayerWalksThrough, false}) {}
    const char* typeName() const override { return "openCloseMotorhuv"; }
};

/// The wardrobe door, with a sound each way.
class OpenCloseGarde1 : public Door {
public:
    std::string doorLjud, doorLjud2;

    OpenCloseGarde1()
        : Door({"Garde1Open", "Garde1Close", nullptr, "garde1Open", "garde1Closed", 0.5f, Passage::ColliderOff, true}) {
    }
    const char* typeName() const override { return "OpenCloseGarde1"; }
    void describe(engine::Fields& f) override {
        describeDoor(f);
        f("doorLjud", doorLjud);
        f("doorLjud2", doorLjud2);
    }

protected:
    std::string openSound() const override { return doorLjud; }
    std::string closeSound() const override { return doorLjud2; }
};

class OpenCloseKitchenDoor1 : public CupboardDoor {
public:
    OpenCloseKitchenDoor1()
        : CupboardDoor({"KitchenDoor1Open", "KitchenDoor1Close", nullptr, "kitchenDoor1Open", "kitchenDoor1Closed",
                        0.5f, Passage::ColliderOff, true}) {}
    const char* typeName() const override { return "OpenCloseKitchenDoor1"; }
};

/// The counters' lower doors, which do not carve.
class OpenCloseKitchenDoor2 : public CupboardDoor {
public:
    OpenCloseKitchenDoor2()
        : CupboardDoor({"KitchenDoor2Open", "KitchenDoor2Close", nullptr, "kitchenDoor2Open", "kitchenDoor2Closed",
                        0.5f, Passage::ColliderOff, false}) {}
    const char* typeName() const override { return "OpenCloseKitchenDoor2"; }
};

/// The fridge.
class OpenCloseKyl : public CupboardDoor {
public:
    OpenCloseKyl()
        : CupboardDoor({"KylOpen", "KylClose", nullptr, "kylOpen", "kylClosed", 0.5f, Passage::ColliderOff, true}) {}
    const char* typeName() const override { return "OpenCloseKyl"; }
};

class openCloseVitrindoorL : public CupboardDoor {
public:
    openCloseVitrindoorL()
        : CupboardDoor({"VitrindoorHallLOpen", "VitrindoorHallLClose", nullptr, "vitrindoorLopen", "vitrindoorLclosed",
                        1, Passage::ColliderOff, true}) {}
    const char* typeName() const override { return "openCloseVitrindoorL"; }
};

class openCloseVitrindoorR : public CupboardDoor {
public:
    openCloseVitrindoorR()
        : CupboardDoor({"VitrindoorHallOpen", "VitrindoorHallClose", nullptr, "vitrindoorRopen", "vitrindoorRclosed", 1,
                        Passage::ColliderOff, true}) {}
    const char* typeName() const override { return "openCloseVitrindoorR"; }
};

class openCloseVitrindoorVRL : public CupboardDoor {
public:
    openCloseVitrindoorVRL()
        : CupboardDoor({"VitrindoorVRLOpen", "VitrindoorVRLClose", nullptr, "vitrindoorVRLopen", "vitrindoorVRLclosed",
                        1, Passage::ColliderOff, true}) {}
    const char* typeName() const override { return "openCloseVitrindoorVRL"; }
};

class openCloseVitrindoorVRR : public CupboardDoor {
public:
    openCloseVitrindoorVRR()
        : CupboardDoor({"VitrindoorVRROpen", "VitrindoorVRRClose", nullptr, "vitrindoorVRRopen", "vitrindoorVRRclosed",
                        1, Passage::ColliderOff, true}) {}
    const char* typeName() const override { return "openCloseVitrindoorVRR"; }
};

/// A drawer: it slides out and in with its own sounds, and never switches colliders.
class Drawer : public Door {
public:
    std::string LodaUt, LodaIn;

    void describe(engine::Fields& f) override {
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
    OpenCloseLoda1()
        : Drawer({"Loda1Open", "Loda1Close", nullptr, "loda1Open", "loda1Closed", 0.5f, Passage::None, false}) {}
    const char* typeName() const override { return "OpenCloseLoda1"; }
};

class OpenCloseLoda2 : public Drawer {
public:
    OpenCloseLoda2()
        : Drawer({"Loda2Open", "Loda2Close", nullptr, "loda2Open", "loda2Closed", 0.5f, Passage::None, false}) {}
    const char* typeName() const override { return "OpenCloseLoda2"; }
};
