/*
 * Makes a drawer, recognised by its object name, the parent of this object on contact.
 */
#include "game/items/objectIsMoving.h"

#include "engine/physics/Collider.h"

void objectIsMoving::onTriggerEnter(engine::Collider& other) {
    engine::Object& drawer = other.object();
    if (drawer.name == "ByroLoda" || drawer.name == "Loda") object().setParent(&drawer);
}
