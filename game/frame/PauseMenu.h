#pragma once
#include <initializer_list>

#include "engine/core/Behaviour.h"

/// Opening and closing a pause menu: time stops while it is open, and the
/// controls it hides come back exactly as they were when it opened, so a
/// pause in the middle of a capture brings nothing back early. What was on
/// is kept on the menu object itself.
namespace pauseMenu {

using Controls = std::initializer_list<const engine::ObjectRef*>;

void open(engine::World& world, const engine::ObjectRef& menu, Controls controls);
/// Without a matching open (the scene showed the menu), every control comes back.
void close(engine::World& world, const engine::ObjectRef& menu, Controls controls);

}  // namespace pauseMenu
