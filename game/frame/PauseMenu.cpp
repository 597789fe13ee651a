#include "game/frame/PauseMenu.h"

#include <vector>

#include "engine/core/World.h"

namespace {

// Which controls were on when the menu opened, in the order they were named.
class PausedControls : public engine::Behaviour {
public:
    std::vector<bool> wereOn;
    const char* typeName() const override { return "PausedControls"; }
};

}  // namespace

namespace pauseMenu {

void open(engine::World& world, const engine::ObjectRef& menu, Controls controls) {
    world.time().timeScale = 0;
    if (engine::Object* m = menu.get()) {
        auto* kept = m->getComponent<PausedControls>();
        if (!kept) kept = m->addComponent<PausedControls>();
        // Opened twice without a close: the first opening saw the controls as they were.
        if (!m->activeSelf() || kept->wereOn.empty()) {
            kept->wereOn.clear();
            for (const engine::ObjectRef* c : controls) kept->wereOn.push_back(*c && (*c)->activeSelf());
        }
        m->setActive(true);
    }
    for (const engine::ObjectRef* c : controls)
        if (*c) (*c)->setActive(false);
}

void close(engine::World& world, const engine::ObjectRef& menu, Controls controls) {
    world.time().timeScale = 1;
    std::vector<bool> wereOn;
    if (engine::Object* m = menu.get()) {
        if (auto* kept = m->getComponent<PausedControls>()) wereOn.swap(kept->wereOn);
        m->setActive(false);
    }
    std::size_t i = 0;
    for (const engine::ObjectRef* c : controls) {
        bool on = wereOn.empty() || (i < wereOn.size() && wereOn[i]);
        if (*c) (*c)->setActive(on);
        ++i;
    }
}

}  // namespace pauseMenu
