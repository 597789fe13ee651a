/*
 * Shuts the doors and drawers of the house by playing a closing clip on each. The table kClosings
 * ties together a field name, the member that refers to the door and the clip to play; describe
 * walks it to register the references and resetDays walks it to start the clips. The clips are
 * started in one pass with no waiting between them, so the table order does not stagger the
 * closing.
 */
#include "game/days/resetDay.h"

#include "engine/anim/Animation.h"

// In the order the house is closed.
const resetDay::Closing resetDay::kClosings[] = {
    {"door1", &resetDay::door1, "InnerdoorClose"},
    {"door2", &resetDay::door2, "InnerdoorClose"},
    {"door3", &resetDay::door3, "InnerdoorClose"},
    {"door4", &resetDay::door4, "InnerdoorClose"},
    {"door5", &resetDay::door5, "SmallDoorClose"},
    {"door6", &resetDay::door6, "SmallDoorClose"},
    {"door10", &resetDay::door10, "SmallDoorClose"},
    {"door7", &resetDay::door7, "Garde1Close"},
    {"door8", &resetDay::door8, "Garde1Close"},
    {"door9", &resetDay::door9, "Garde1Close"},
    {"loda1", &resetDay::loda1, "Loda1Close"},
    {"loda2", &resetDay::loda2, "Loda1Close"},
    {"loda11", &resetDay::loda11, "Loda1Close"},
    {"loda12", &resetDay::loda12, "Loda1Close"},
    {"loda3", &resetDay::loda3, "Loda2Close"},
    {"loda4", &resetDay::loda4, "Loda2Close"},
    {"loda5", &resetDay::loda5, "Loda2Close"},
    {"loda6", &resetDay::loda6, "Loda2Close"},
    {"loda7", &resetDay::loda7, "Loda2Close"},
    {"loda8", &resetDay::loda8, "Loda2Close"},
    {"loda9", &resetDay::loda9, "Loda2Close"},
    {"loda10", &resetDay::loda10, "Loda2Close"},
    {"kylDoor", &resetDay::kylDoor, "KylClose"},
    {"kitchenDoor1", &resetDay::kitchenDoor1, "KitchenDoor1Close"},
    {"kitchenDoor2", &resetDay::kitchenDoor2, "KitchenDoor1Close"},
    {"kitchenDoor3", &resetDay::kitchenDoor3, "KitchenDoor1Close"},
    {"kitchenDoor4", &resetDay::kitchenDoor4, "KitchenDoor1Close"},
    {"kitchenDoor5", &resetDay::kitchenDoor5, "KitchenDoor2Close"},
    {"kitchenDoor6", &resetDay::kitchenDoor6, "KitchenDoor2Close"},
    {"vitrinDoor1", &resetDay::vitrinDoor1, "VitrindoorVRLClose"},
    {"vitrinDoor2", &resetDay::vitrinDoor2, "VitrindoorVRRClose"},
    {"vitrinDoor3", &resetDay::vitrinDoor3, "VitrindoorHallLClose"},
    {"vitrinDoor4", &resetDay::vitrinDoor4, "VitrindoorHallClose"},
};

// c.door is a pointer to member, so for the row "door5" the expression this->*c.door is
// this->door5. A new door needs its member in the header and one row in the table, and is then
// both registered and closed.
void resetDay::describe(engine::Fields& f) {
    for (const Closing& c : kClosings) f(c.field, this->*c.door);
    f.method("resetDays", [this] { resetDays(); });
}

// The clip plays whether or not the door stands open. An entry on which no Animation is found is
// passed over and the rest still close.
void resetDay::resetDays() {
    for (const Closing& c : kClosings)
        if (auto* anim = engine::componentOn<engine::Animation>(this->*c.door)) anim->play(c.clip);
}
