#pragma once
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

/// What the hands act on at the locks, mechanisms and puzzles of the house:
/// lamps, cut-cable models, the bar, the padlocks, the battery box, the
/// extreme lock, the prison camera and grate, the playhouse, the cogwheels,
/// the guillotine, the well and the screw plates.
struct UseTargets {
    engine::ObjectRef LampaDoor1, LampaDoor2;
    engine::ObjectRef avklipptKabel, avklipptKabelCellar, avklipptKabelVind;
    engine::ObjectRef KabelVind, fan, fanCollider;
    engine::ObjectRef Bom, DdoorLock;
    engine::ObjectRef batteryOnPlace, batterySpak;
    engine::ObjectRef extremeLockOn, extremeLockOff;
    engine::ObjectRef kamera, kameraBroken, kameraSeeTrigger, galler, gallerColliders;
    engine::ObjectRef prisonDoor, playhouseDoor, playHouseLucka;
    engine::ObjectRef kugg1inPlace, kugg2inPlace;
    bool kugg1OK = false, kugg2OK = false;
    engine::ObjectRef giljoCutArea, melonInPlace, giljotin;
    engine::ObjectRef brunnsvevInPlace, brunnsvevsHolder;
    engine::ObjectRef skruvPlatta, skruvPlattaOutside;
    /// The camera was smashed with the player in the cell: its sight volume
    /// and the grate wait until he is out.
    bool cameraSightLeftOn = false;

    void describeUseTargets(engine::Fields& f);
};
