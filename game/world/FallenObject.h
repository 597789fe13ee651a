#pragma once
#include "engine/core/Object.h"

namespace engine {
class Collider;
}

/// What happens to a piece that fell and made its noise. Each does nothing
/// when the object is missing.
namespace fallenObject {

/// Its rigid body stops simulating: it stays where it lies.
void freeze(engine::Object* object);
/// Every collider on the object itself (not on its children) goes off.
void disableColliders(engine::Object* object);
/// Only its trigger volumes go off: the noise source's own contact.
void disableTriggers(engine::Object* object);
/// The tidy-up finds fallen furniture by this suffix.
void markFallen(engine::Object* object);
/// The player walks through it from now on.
void letPlayerThrough(engine::Object* object, engine::Collider& player);
/// A lost item is put back at the reset point, at rest.
void putBack(engine::Object* object, const engine::ObjectRef& resetPoint);

}  // namespace fallenObject
