#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Render.h"
#include "engine/ui/Graphic.h"

namespace engine {

void NullRender::render(World& world) {
    ++frames;
    fogShown = world.renderSettings().fog;
    auto* camera = world.findComponent<Camera>();
    farClipShown = camera && camera->enabled() ? camera->farClipPlane : 0;

    std::vector<const Graphic*> shown;
    for (auto& o : world.objects()) {
        if (!o->active()) continue;
        for (auto& c : o->components())
            if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled()) shown.push_back(g);
    }
    std::stable_sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->order < b->order; });
    picturesShown.clear();
    for (auto* g : shown) picturesShown.push_back(g->object().path());
}

}  // namespace engine
