/*
 * Works out what a frame would have shown by walking the world that render() last stored, in its
 * state at the time of the call, so that world must still exist. Before the first render() the
 * answers are an empty list and 0.
 */
#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Render.h"
#include "engine/ui/Graphic.h"

namespace engine {

std::vector<std::string> NullRender::picturesShown() const {
    std::vector<const Graphic*> shown;
    if (m_world)
        for (auto& o : m_world->objects()) {
            if (!o->active()) continue;
            for (auto& c : o->components())
                if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled()) shown.push_back(g);
        }
    // Stable, so pictures of equal order keep the sequence of their objects and components.
    std::stable_sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->order < b->order; });
    std::vector<std::string> paths;
    for (auto* g : shown) paths.push_back(g->object().path());
    return paths;
}

float NullRender::farClipShown() const {
    auto* camera = m_world ? m_world->findComponent<Camera>() : nullptr;
    return camera && camera->enabled() ? camera->farClipPlane : 0;
}

}  // namespace engine
