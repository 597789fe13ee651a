#pragma once
#include "engine/core/Behaviour.h"

/// Closes the house between two days: every listed door and drawer replays
/// its closing clip. Tags and open flags are the doors' own business.
class resetDay : public engine::Behaviour {
public:
    engine::ObjectRef door1, door2, door3, door4;                               ///< "InnerdoorClose"
    engine::ObjectRef door5, door6, door10;                                     ///< "SmallDoorClose"
    engine::ObjectRef door7, door8, door9;                                      ///< "Garde1Close"
    engine::ObjectRef loda1, loda2, loda11, loda12;                             ///< "Loda1Close"
    engine::ObjectRef loda3, loda4, loda5, loda6, loda7, loda8, loda9, loda10;  ///< "Loda2Close"
    engine::ObjectRef kylDoor;                                                  ///< "KylClose"
    engine::ObjectRef kitchenDoor1, kitchenDoor2, kitchenDoor3, kitchenDoor4;   ///< "KitchenDoor1Close"
    engine::ObjectRef kitchenDoor5, kitchenDoor6;                               ///< "KitchenDoor2Close"
    engine::ObjectRef vitrinDoor1, vitrinDoor2, vitrinDoor3, vitrinDoor4;       ///< the display-cabinet doors

    const char* typeName() const override { return "resetDay"; }
    void describe(engine::Fields& f) override;

    void resetDays();

private:
    struct Closing {
        const char* field;
        engine::ObjectRef resetDay::*door;
        const char* clip;
    };
    static const Closing kClosings[];
};
