#pragma once
#include "engine/core/Object.h"

/// Switches a referenced object on or off; a missing one is left alone.
inline void setActive(const engine::ObjectRef& o, bool active) {
    if (o) o->setActive(active);
}
