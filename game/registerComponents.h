#pragma once
#include "engine/core/ComponentRegistry.h"

namespace game {

/// Makes every game component known to scene files and scripts by name.
void registerComponents(engine::ComponentRegistry& registry);

}  // namespace game
