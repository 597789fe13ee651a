#pragma once
#include "engine/physics/Collider.h"

/// Her solid body, not the wide volume she feels the player with: rooms and
/// traps count her as there only once she really is.
inline bool isVexmorBody(const engine::Collider& c) { return !c.isTrigger() && c.object().tag == "vexmor"; }
