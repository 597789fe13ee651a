#pragma once
#include "engine/physics/Collider.h"

/// The player's capsule and everything on him carry this tag.
inline bool isPlayer(const engine::Collider& c) { return c.object().tag == "Player"; }
