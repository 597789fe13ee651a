#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"

namespace engine {
class World;
}

/// Moves a picture's alpha from `from` to `to`: each frame alpha = from +
/// (to - from) * t, then t += frame time * speed, ending once t >= 1. The
/// last alpha written is the previous frame's, so a fade to 0 stops just short.
engine::Routine fadeAlpha(engine::World& world, engine::Ref<engine::Graphic> target, float from, float to, float speed);
